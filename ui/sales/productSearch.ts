// Finding a medicine by what the person types or scans: its name, code,
// barcode or generic name contain the text, in any letter case. The text is
// not trimmed and accents are not folded.
import type { ProductRow } from "./products";

export interface SearchEntry {
  product: ProductRow;
  // The searched values, lowered once per load rather than per keystroke.
  searchable: string[];
}

function lowered(value: string | number | null | undefined): string {
  return String(value ?? "").toLowerCase();
}

export function searchEntries(products: readonly ProductRow[]): SearchEntry[] {
  return products.map((product) => ({
    product,
    searchable: [product.name, product.code, product.barcode, product.generic_name].map(lowered),
  }));
}

// Every matching product, in its loaded order; an empty text matches all.
export function matchingProducts(entries: readonly SearchEntry[], text: string): ProductRow[] {
  const needle = text.toLowerCase();
  if (needle === "") return entries.map((entry) => entry.product);
  return entries.filter((entry) => entry.searchable.some((value) => value.includes(needle))).map((entry) => entry.product);
}
