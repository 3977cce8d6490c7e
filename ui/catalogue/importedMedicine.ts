// What one import row says about a medicine: each field from the first of
// its accepted headers whose cell is filled, numbers read the French way. A
// blank cell says nothing: a new medicine takes the default, a known one
// keeps what it has.

import { importedFields, numberKind, type ImportedFieldName, type NumberFieldName } from "../db/medicineColumns";
import { roundQuantity } from "../db/money";
import { readImportedNumber } from "../db/numbers";
import { levelPrices } from "../db/units";
import { parseImportDate } from "./importFormat";
import type { ImportRow, ImportValue } from "./importRow";
import { localIsoDate } from "../db/format";
import { isBlankCell } from "../files/filledLines";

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

// What an update reads of the stored medicine: the factors and prices that
// the row's own values are worked out from when the file lacks them.
export type StoredMedicine = Pick<
  ImportedMedicine,
  "sub_per_purchase" | "detail_per_sub" | "sale_price" | "sale_price_sub" | "sale_price_purchase"
>;

const names = (field: ImportedFieldName): readonly string[] => importedFields[field].names;

const prescriptionWords = new Set(["oui", "yes", "1", "true", "obligatoire"]);

function filled(value: ImportValue | undefined): value is ImportValue {
  return !isBlankCell(value);
}

// A FALSE cell of the prescription flag says "no": it clears a stored 1.
function filledFlag(value: ImportValue | undefined): value is ImportValue {
  return value === false || filled(value);
}

function prescriptionCell(row: ImportRow): ImportValue | undefined {
  return firstEntry(row, names("prescription_required"), filledFlag)?.[1];
}

// A code or a name: an empty cell, a number 0 and false give none, while a
// text of spaces stops the search and gives an empty one.
function holdsIdentity(value: ImportValue | undefined): value is ImportValue {
  return value !== undefined && value !== "" && value !== 0 && value !== false;
}

function asText(value: ImportValue): string {
  return value instanceof Date ? localIsoDate(value) : String(value);
}

// The first accepted name whose cell is filled, with that cell.
function firstEntry(
  row: ImportRow,
  accepted: readonly string[],
  says: (value: ImportValue | undefined) => value is ImportValue = filled,
): [string, ImportValue] | undefined {
  for (const name of accepted) {
    const value = row.get(name);
    if (says(value)) return [name, value];
  }
  return undefined;
}

function firstValue(row: ImportRow, accepted: readonly string[]): ImportValue | undefined {
  return firstEntry(row, accepted)?.[1];
}

function text(row: ImportRow, accepted: readonly string[], fallback: string): string {
  const value = firstValue(row, accepted);
  return value === undefined ? fallback : asText(value);
}

// The cell of a number column that refuses its row: its normalised header,
// its value, and whether it is no number or a packaging of nothing.
export interface UnreadableCell {
  name: string;
  value: ImportValue;
  emptyPackaging: boolean;
}

// Reads the numbers of one row and keeps the first cell that cannot be read,
// which refuses the row.
class NumberReader {
  unreadable: UnreadableCell | null = null;

  constructor(private readonly row: ImportRow) {}

  cell(name: string, value: ImportValue, field: NumberFieldName): number {
    const read = readImportedNumber(value, numberKind(field));
    if (read !== null) return read;
    this.unreadable ??= { name, value, emptyPackaging: false };
    return 0;
  }

  number(field: NumberFieldName): number {
    const found = firstEntry(this.row, names(field));
    return found === undefined ? 0 : this.cell(found[0], found[1], field);
  }

  // A packaging of 0 or less would store another stock than the file says.
  factor(field: "sub_per_purchase" | "detail_per_sub"): number {
    const found = firstEntry(this.row, names(field));
    if (found === undefined) return 1;
    const [name, value] = found;
    const read = this.cell(name, value, field);
    if (read > 0) return read;
    this.unreadable ??= { name, value, emptyPackaging: true };
    return 1;
  }
}

function hasAny(row: ImportRow, accepted: readonly string[]): boolean {
  return accepted.some((name) => row.has(name));
}

// The columns an update of this row writes: those it fills a cell of, and a
// derived price whenever anything it is worked out from is filled. Any other
// column keeps its stored value, so a template's emptied cells erase nothing.
export function carriedColumns(normalized: ImportRow): ImportedColumn[] {
  const has = (field: ImportedFieldName) => firstEntry(normalized, names(field)) !== undefined;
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
    stock: has("stock_packs") || has("stock"),
    min_stock: has("min_stock"),
    batch_number: has("batch_number"),
    expiry_date: has("expiry_date"),
    prescription_required: prescriptionCell(normalized) !== undefined,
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

// The code and name that decide whether a row is taken; empty when missing.
export function rowIdentity(normalized: ImportRow): { code: string; name: string } {
  const identity = (field: "code" | "name") => {
    const found = firstEntry(normalized, names(field), holdsIdentity);
    return found === undefined ? "" : asText(found[1]).trim();
  };
  return { code: identity("code"), name: identity("name") };
}

// Whether the headers include a code column and a name column.
export function hasIdentityColumns(normalized: ImportRow): boolean {
  return hasAny(normalized, names("code")) && hasAny(normalized, names("name"));
}

// A level price the row fills (a 0 included); "" leaves it to be derived,
// as for a new medicine or a file that changes what it is derived from.
function levelPrice(reader: NumberReader, normalized: ImportRow, field: "sale_price_sub" | "sale_price_purchase", kept: number | null) {
  if (firstEntry(normalized, names(field)) !== undefined) return reader.number(field);
  return kept ?? "";
}

export type MedicineReading = { ok: true; medicine: ImportedMedicine } | { ok: false; unreadable: UnreadableCell };

// A known medicine the row updates: what is stored, and the row's
// `carriedColumns`.
export interface MedicineUpdate {
  stored: StoredMedicine;
  columns: readonly ImportedColumn[];
}

// The medicine of an accepted row, whose headers are already normalised, or
// the first number cell it cannot read. An update passes the stored
// medicine: a factor or price the row leaves blank is then the stored one, so
// a stock in purchase units and the derived prices are worked out with it.
export function importedMedicine(normalized: ImportRow, update: MedicineUpdate | null = null): MedicineReading {
  const { code, name } = rowIdentity(normalized);
  const reader = new NumberReader(normalized);
  const stored = update?.stored ?? null;
  const carried = new Set(update?.columns ?? []);
  const keep = <K extends keyof StoredMedicine>(column: K, read: () => number): number =>
    stored === null || carried.has(column) ? read() : stored[column];

  const sub_per_purchase = keep("sub_per_purchase", () => reader.factor("sub_per_purchase"));
  const detail_per_sub = keep("detail_per_sub", () => reader.factor("detail_per_sub"));
  const sale_price = keep("sale_price", () => reader.number("sale_price"));

  const packs = normalized.get("stock_conditionnements");
  const stock = filled(packs)
    ? roundQuantity(reader.cell("stock_conditionnements", packs, "stock_packs") * sub_per_purchase * detail_per_sub)
    : reader.number("stock");

  const keptPrice = (column: "sale_price_sub" | "sale_price_purchase") =>
    stored === null || carried.has(column) ? null : stored[column];
  const prices = levelPrices({
    sale_price,
    detail_per_sub,
    sub_per_purchase,
    sale_price_sub: levelPrice(reader, normalized, "sale_price_sub", keptPrice("sale_price_sub")),
    sale_price_purchase: levelPrice(reader, normalized, "sale_price_purchase", keptPrice("sale_price_purchase")),
  });
  const purchase_price = reader.number("purchase_price");
  const min_stock = reader.number("min_stock");
  if (reader.unreadable !== null) return { ok: false, unreadable: reader.unreadable };

  const sale_unit = text(normalized, names("sale_unit"), "Unité");
  const category = firstValue(normalized, names("category"));
  const prescribed = prescriptionCell(normalized);
  const prescription = prescribed === undefined ? "" : asText(prescribed).trim().toLowerCase();
  const categoryText = category === undefined ? "" : asText(category);

  const medicine: ImportedMedicine = {
    code,
    name,
    generic_name: text(normalized, names("generic_name"), ""),
    category: categoryText,
    form: text(normalized, names("form"), ""),
    dosage: text(normalized, names("dosage"), ""),
    unit: sale_unit,
    purchase_unit: text(normalized, names("purchase_unit"), "Boîte"),
    sub_unit: text(normalized, names("sub_unit"), ""),
    sale_unit,
    sub_per_purchase,
    detail_per_sub,
    barcode: text(normalized, names("barcode"), ""),
    purchase_price,
    sale_price: prices.detail,
    sale_price_sub: prices.sub,
    sale_price_purchase: prices.purchase,
    stock,
    min_stock,
    batch_number: text(normalized, names("batch_number"), ""),
    expiry_date: parseImportDate(firstValue(normalized, names("expiry_date"))),
    prescription_required: prescriptionWords.has(prescription) ? 1 : 0,
    categoryName: categoryText.trim() === "" ? null : categoryText.trim(),
  };
  return { ok: true, medicine };
}
