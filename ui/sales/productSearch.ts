// Finding a medicine by what the person types or scans: its name, code,
// barcode or generic name contain the text, in any letter case. The text is
// not trimmed and accents are not folded.
import { textIndex, type TextIndex } from "../shell/textSearch";
import type { ProductRow } from "./products";

export type ProductIndex = TextIndex<ProductRow>;

export function productIndex(products: readonly ProductRow[]): ProductIndex {
  return textIndex(products, (product) => [product.name, product.code, product.barcode, product.generic_name]);
}
