// The catalogue as a ";"-separated file for a spreadsheet program.

import { csvCell } from "../db/format";
import type { FieldValue } from "../db/numbers";
import { readableStock } from "../db/units";
import type { ProductRow } from "./productRow";

const columns: ReadonlyArray<readonly [string, (product: ProductRow) => FieldValue]> = [
  ["Code", (p) => p.code],
  ["Nom", (p) => p.name],
  ["Nom générique", (p) => p.generic_name],
  ["Catégorie", (p) => p.category],
  ["Forme", (p) => p.form],
  ["Dosage", (p) => p.dosage],
  ["Conditionnement achat", (p) => p.purchase_unit],
  ["Sous-conditionnement", (p) => p.sub_unit],
  ["Unité détail", (p) => p.sale_unit],
  ["Sous-conditionnements par achat", (p) => p.sub_per_purchase],
  ["Détails par sous-conditionnement", (p) => p.detail_per_sub],
  ["Prix achat", (p) => p.purchase_price],
  ["Prix détail", (p) => p.sale_price],
  ["Prix sous-conditionnement", (p) => p.sale_price_sub],
  ["Prix conditionnement", (p) => p.sale_price_purchase],
  ["Stock en détail", (p) => p.stock],
  ["Stock lisible", (p) => readableStock(p)],
  ["Stock minimum", (p) => p.min_stock],
  ["Lot", (p) => p.batch_number],
  ["Date péremption", (p) => p.expiry_date],
];

// Lines joined by a bare line feed, the last one without.
export function catalogueCsvText(products: readonly ProductRow[]): string {
  const header = columns.map(([title]) => csvCell(title)).join(";");
  const lines = products.map((product) => columns.map(([, value]) => csvCell(value(product))).join(";"));
  return [header, ...lines].join("\n");
}

// Starts with the byte-order mark so spreadsheet programs read UTF-8.
export function catalogueCsvBytes(products: readonly ProductRow[]): Uint8Array {
  return new TextEncoder().encode(`\uFEFF${catalogueCsvText(products)}`);
}
