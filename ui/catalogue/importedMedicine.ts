// A medicine as one import row gives it: its cells read as for every import
// (ui/db/medicineRow), a blank cell taking the default for a new medicine and
// keeping the stored value for a known one, and the level prices derived.

import { readMedicineRow, type MedicineCells, type MedicineValues, type StoredUnits } from "../db/medicineRow";
import { levelPrices } from "../db/units";

export interface ImportedMedicine {
  code: string;
  name: string;
  generic_name: string;
  category: string;
  form: string;
  dosage: string;
  unit: string;
  purchase_unit: string;
  sub_unit: string;
  sale_unit: string;
  sub_per_purchase: number;
  detail_per_sub: number;
  barcode: string;
  purchase_price: number;
  sale_price: number;
  sale_price_sub: number;
  sale_price_purchase: number;
  stock: number;
  min_stock: number;
  batch_number: string;
  expiry_date: string;
  prescription_required: number;
  // The category's name for the `categories` table, trimmed; null when the
  // row names none.
  categoryName: string | null;
}

export type ImportedColumn = Exclude<keyof ImportedMedicine, "code" | "categoryName">;

// What an update reads of the stored medicine: its units, and the factors
// and prices that the row's own values are worked out from when the file
// lacks them.
export type StoredMedicine = StoredUnits &
  Pick<ImportedMedicine, "sub_per_purchase" | "detail_per_sub" | "sale_price" | "sale_price_sub" | "sale_price_purchase">;

// The columns an update of this row writes: those it fills a cell of, and a
// derived price whenever anything it is worked out from is filled. Any other
// column keeps its stored value, so a template's emptied cells erase nothing.
function carriedColumns(values: MedicineValues): ImportedColumn[] {
  const has = (field: keyof MedicineValues) => values[field] !== undefined;
  const subPrice = has("sale_price_sub") || has("sale_price") || has("detail_per_sub");
  const carried: Record<ImportedColumn, boolean> = {
    name: true,
    generic_name: has("generic_name"),
    category: has("category"),
    form: has("form"),
    dosage: has("dosage"),
    unit: has("sale_unit"),
    purchase_unit: has("purchase_unit"),
    sub_unit: has("sub_unit"),
    sale_unit: has("sale_unit"),
    sub_per_purchase: has("sub_per_purchase"),
    detail_per_sub: has("detail_per_sub"),
    barcode: has("barcode"),
    purchase_price: has("purchase_price"),
    sale_price: has("sale_price"),
    sale_price_sub: subPrice,
    sale_price_purchase: subPrice || has("sale_price_purchase") || has("sub_per_purchase"),
    stock: has("stock"),
    min_stock: has("min_stock"),
    batch_number: has("batch_number"),
    expiry_date: has("expiry_date"),
    prescription_required: has("prescription_required"),
  };
  return importedColumnOrder.filter((column) => carried[column]);
}

// The order in which the statements list the columns.
export const importedColumnOrder: readonly ImportedColumn[] = [
  "name",
  "generic_name",
  "category",
  "form",
  "dosage",
  "unit",
  "purchase_unit",
  "sub_unit",
  "sale_unit",
  "sub_per_purchase",
  "detail_per_sub",
  "barcode",
  "purchase_price",
  "sale_price",
  "sale_price_sub",
  "sale_price_purchase",
  "stock",
  "min_stock",
  "batch_number",
  "expiry_date",
  "prescription_required",
];

export type MedicineReading =
  | { ok: true; medicine: ImportedMedicine; columns: readonly ImportedColumn[] }
  | { ok: false; reason: string };

// The medicine of an accepted row with its code, and the columns an update
// writes, or why the row is refused. An update passes the stored medicine: a
// factor or price the row leaves blank is then the stored one, so a stock in
// purchase units and the derived prices are worked out with it.
export function importedMedicine(code: string, cells: MedicineCells, stored: StoredMedicine | null = null): MedicineReading {
  const reading = readMedicineRow(cells, stored);
  if (!reading.ok) return reading;
  const { values } = reading;
  const columns = carriedColumns(values);
  const carried = new Set(columns);
  const number = (field: "sub_per_purchase" | "detail_per_sub" | "sale_price", fallback: number): number =>
    Number(values[field] ?? (stored === null ? fallback : stored[field]));
  const text = (field: keyof MedicineValues, fallback: string): string => String(values[field] ?? fallback);
  // A level price the row fills (a 0 included); "" leaves it to be derived,
  // as for a new medicine or a file that changes what it is derived from.
  const levelPrice = (column: "sale_price_sub" | "sale_price_purchase") =>
    values[column] ?? (stored === null || carried.has(column) ? "" : stored[column]);

  const sub_per_purchase = number("sub_per_purchase", 1);
  const detail_per_sub = number("detail_per_sub", 1);
  const prices = levelPrices({
    sale_price: number("sale_price", 0),
    detail_per_sub,
    sub_per_purchase,
    sale_price_sub: levelPrice("sale_price_sub"),
    sale_price_purchase: levelPrice("sale_price_purchase"),
  });
  const sale_unit = text("sale_unit", "Unité");
  const category = text("category", "");
  const medicine: ImportedMedicine = {
    code,
    name: text("name", ""),
    generic_name: text("generic_name", ""),
    category,
    form: text("form", ""),
    dosage: text("dosage", ""),
    unit: sale_unit,
    purchase_unit: text("purchase_unit", "Boîte"),
    sub_unit: text("sub_unit", ""),
    sale_unit,
    sub_per_purchase,
    detail_per_sub,
    barcode: text("barcode", ""),
    purchase_price: Number(values.purchase_price ?? 0),
    sale_price: prices.detail,
    sale_price_sub: prices.sub,
    sale_price_purchase: prices.purchase,
    stock: Number(values.stock ?? 0),
    min_stock: Number(values.min_stock ?? 0),
    batch_number: text("batch_number", ""),
    expiry_date: text("expiry_date", ""),
    prescription_required: Number(values.prescription_required ?? 0),
    categoryName: category.trim() === "" ? null : category.trim(),
  };
  return { ok: true, medicine, columns };
}
