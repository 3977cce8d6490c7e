// What the stock state prints for each medicine, and its foot.
import { formatDate, formatMoney, formatNumber } from "../db/format";
import { readStoredNumber, type FieldValue } from "../db/numbers";
import { readableStock, unitCost, type UnitRecord } from "../db/units";
import type { TableRow } from "./table";

export interface StockProduct extends UnitRecord {
  code?: FieldValue;
  name?: FieldValue;
  category?: FieldValue;
  batch_number?: FieldValue;
  expiry_date?: FieldValue;
}

export const stockStateColumns = [
  "Code",
  "Médicament",
  "Catégorie",
  "Lot",
  "Péremption",
  "Stock disponible",
  "Stock détail",
  "Prix détail",
  "Valeur achat",
] as const;

// "Stock disponible" onwards.
export const stockStateRightColumns = { 5: "right", 6: "right", 7: "right", 8: "right" } as const;

function textOf(value: FieldValue): string {
  return value === undefined || value === null ? "" : String(value);
}

function orDash(value: FieldValue): string {
  return textOf(value) || "—";
}

function purchaseValue(product: StockProduct): number {
  return readStoredNumber(product.stock) * unitCost(product);
}

export function stockStateRow(product: StockProduct): string[] {
  return [
    textOf(product.code),
    textOf(product.name),
    orDash(product.category),
    orDash(product.batch_number),
    formatDate(product.expiry_date),
    readableStock(product),
    `${formatNumber(product.stock)} ${textOf(product.sale_unit)}`,
    formatMoney(product.sale_price),
    formatMoney(purchaseValue(product)),
  ];
}

// The total is summed before rounding, so it may differ by a few hundredths
// from the printed row values.
export function stockStateFoot(products: readonly StockProduct[]): TableRow {
  const total = products.reduce((sum, product) => sum + purchaseValue(product), 0);
  return [
    { content: `${products.length} produit(s)`, colSpan: 8, styles: { halign: "right" } },
    { content: formatMoney(total), styles: { halign: "right" } },
  ];
}
