// Reading a stock sheet (CSV, XLSX or XLS) into what each record says of one
// medicine, the batch that stores it with a movement for every stock it
// changes, and the example workbook that shows its columns.

import { utils, write } from "@e965/xlsx";
import type { SqlStatement } from "../db/access";
import { stockDifferenceMovement, type ImportMovement } from "../db/importMovement";
import { missingIdentity, type LeftOutRow } from "../db/leftOutRows";
import { importedFields, templatePairs, type ImportedFieldName } from "../db/medicineColumns";
import { medicineCells, readMedicineRow, rowIdentity, type MedicineCells, type MedicineValues, type RowCell } from "../db/medicineRow";
import { refusedRow } from "../db/rowRefusals";
import { filledLines } from "../files/filledLines";
import type { SheetLines } from "../files/sheetLines";

// A record of the sheet: its headers with its cells, the rightmost of two
// identical headers kept, as in the medicine import; and its line.
export interface StockSheetLine {
  line: number;
  record: ReadonlyMap<string, RowCell>;
  // A heading's text, when the line is one cell across the table.
  heading?: string;
}

// The records of the first sheet, each with its line; a line with nothing
// under the headers is none.
export function stockRecords(lines: SheetLines): StockSheetLine[] {
  return filledLines(lines).map(({ line, cells, heading }) => ({
    line,
    record: new Map(lines.head.map((header, i) => [header, cells[i] ?? ""])),
    heading,
  }));
}

// What a sheet sets: the medicine's columns of the import's one list, but
// the code (which finds the medicine), the barcode and the prescription flag;
// the stock comes in purchase units or in detail units.
type SheetField = Exclude<ImportedFieldName, "code" | "barcode" | "prescription_required" | "stock_packs">;

function isSheetField(field: string): field is SheetField {
  return field in importedFields && !["code", "barcode", "prescription_required", "stock_packs"].includes(field);
}

const sheetFields: readonly SheetField[] = Object.keys(importedFields).filter(isSheetField);

// The products columns a sheet sets: its fields, and `unit`, which takes the
// detail unit too.
export type StockColumn = SheetField | "unit";

const numberFields: ReadonlySet<StockColumn> = new Set(sheetFields.filter((field) => "number" in importedFields[field]));

// A record with a code and a name, its cells read once its medicine is known.
export interface StockSheetRow {
  line: number;
  code: string;
  cells: MedicineCells;
}

// A record left out: a heading, an overlong cell, or no code or no name.
export type StockSheetReading = { ok: true; row: StockSheetRow } | { ok: false; leftOut: LeftOutRow };

// What one record says, or why it is left out: a heading or a cell past its
// column's bound, or no code or no name.
export function stockSheetRow({ line, record, heading }: StockSheetLine): StockSheetReading {
  const cells = medicineCells(record);
  const refused = refusedRow(heading, cells);
  if (refused !== null) return { ok: false, leftOut: { line, reason: refused } };
  const { code, name } = rowIdentity(cells);
  const missing = missingIdentity(code, name);
  if (missing !== null) return { ok: false, leftOut: { line, reason: missing } };
  return { ok: true, row: { line, code, cells } };
}

// The message that refuses a sheet naming one code on two rows or more,
// null when every code stands on one row.
export function repeatedCodes(rows: readonly { line: number; code: string }[]): string | null {
  const lines = new Map<string, number[]>();
  for (const { line, code } of rows) {
    const found = lines.get(code);
    if (found === undefined) lines.set(code, [line]);
    else found.push(line);
  }
  const repeated = [...lines].filter(([, found]) => found.length > 1);
  if (repeated.length === 0) return null;
  const list = repeated
    .slice(0, 10)
    .map(([code, found]) => `${code} (lignes ${found.join(", ")})`)
    .join(", ");
  const rest = repeated.length > 10 ? ` et ${repeated.length - 10} autre(s)` : "";
  const title = repeated.length === 1 ? "Code en double" : "Codes en double";
  return `${title} : ${list}${rest}. Une feuille de stock ne donne qu’une ligne par médicament.`;
}

// The medicine as stored, as far as a sheet may change it.
export type StoredProduct = Partial<Record<StockColumn | "active" | "fractional_sale", string | number | null>>;

// The columns a record sets: only what its filled cells give, read as the
// medicine import reads them, so that a medicine of the catalogue keeps the
// rest and a new one takes the table's defaults. Or why the record is left
// out.
export type SheetValues = Partial<Record<StockColumn, string | number>>;

export type SheetValuesReading = { ok: true; values: SheetValues } | { ok: false; reason: string };

export function sheetValues(row: StockSheetRow, stored: StoredProduct | null): SheetValuesReading {
  const units = stored === null ? null : { fractional_sale: Number(stored.fractional_sale ?? 0), sub_per_purchase: Number(stored.sub_per_purchase ?? 1), detail_per_sub: Number(stored.detail_per_sub ?? 1) };
  const reading = readMedicineRow(row.cells, units);
  if (!reading.ok) return reading;
  const given: MedicineValues = reading.values;
  const values: SheetValues = {};
  for (const field of sheetFields) if (given[field] !== undefined) values[field] = given[field];
  if (values.sale_unit !== undefined) values.unit = values.sale_unit;
  return { ok: true, values };
}

function differs(column: StockColumn, value: string | number, stored: string | number | null | undefined): boolean {
  if (numberFields.has(column)) return Number(value) !== Number(stored ?? 0);
  return String(value) !== String(stored ?? "");
}

export type StockChange = StockColumn | "active";

// The columns in the order of the statements and of the messages.
const stockColumns: readonly StockColumn[] = sheetFields.flatMap((field) => (field === "sale_unit" ? ["unit", field] : [field]));

// What an update changes on the stored medicine; a removed medicine is
// brought back.
export function changedColumns(values: SheetValues, stored: StoredProduct): StockChange[] {
  const changed: StockChange[] = stockColumns.filter((column) => {
    const value = values[column];
    return value !== undefined && differs(column, value, stored[column]);
  });
  if (Number(stored.active) === 0) changed.push("active");
  return changed;
}

function changeLabel(column: StockColumn): string {
  return importedFields[column === "unit" ? "sale_unit" : column].label.toLowerCase();
}

// The changes in the sheet's words, in column order, each said once.
export function changeWords(changes: ReadonlySet<StockChange>): string[] {
  const words = stockColumns.filter((column) => changes.has(column)).map(changeLabel);
  if (changes.has("active")) words.push("remis au catalogue");
  return [...new Set(words)];
}

export const sheetMovementReason = "Import de feuille de stock";

// A new code is added with the values its record sets; an existing code
// (removed ones included) takes them and is made active, under guard so that
// a code gone meanwhile refuses the import. A stock that changes is recorded
// as an adjustment of the exact difference from the stock stored when the
// batch runs, written before the stock is.
export function stockImportStatements(
  code: string,
  values: SheetValues,
  stored: StoredProduct | null,
  movement: ImportMovement,
): SqlStatement[] {
  const set = stockColumns.flatMap((column) => {
    const value = values[column];
    return value === undefined ? [] : [{ column, value }];
  });
  const stock = values.stock;
  const { reference, today } = movement;
  if (stored === null) {
    const placeholders = Array.from({ length: set.length + 1 }, (_, i) => `$${i + 1}`).join(",");
    const insert: SqlStatement = {
      sql: `INSERT INTO products(${set.map(({ column }) => column).join(",")},code) VALUES (${placeholders})`,
      params: [...set.map(({ value }) => value), code],
    };
    if (stock === undefined || Number(stock) === 0) return [insert];
    return [
      insert,
      {
        sql: "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) SELECT id,$1,$2,$3,$4,$5 FROM products WHERE code=$6",
        params: ["Ajustement", stock, sheetMovementReason, reference, today, code],
      },
    ];
  }
  const assignments = set.map(({ column }, i) => `${column}=$${i + 1},`).join("");
  const update: SqlStatement = {
    sql: `UPDATE products SET ${assignments}active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$${set.length + 1}`,
    params: [...set.map(({ value }) => value), code],
    minRowsAffected: 1,
  };
  if (stock === undefined) return [update];
  return [stockDifferenceMovement(code, stock, sheetMovementReason, movement), update];
}

export const stockTemplateFileName = "modele_import_stock_detail.xlsx";

export const stockTemplateRow: Readonly<Record<string, string | number>> = Object.freeze(
  Object.fromEntries(templatePairs([
    ["code", "MED-001"],
    ["name", "Paracétamol 500 mg"],
    ["generic_name", "Paracétamol"],
    ["category", "Antalgique"],
    ["form", "Comprimé"],
    ["dosage", "500 mg"],
    ["purchase_unit", "Boîte"],
    ["sub_unit", "Plaquette"],
    ["sale_unit", "Comprimé"],
    ["sub_per_purchase", 10],
    ["detail_per_sub", 10],
    ["purchase_price", 8000],
    ["sale_price", 200],
    ["sale_price_sub", 1800],
    ["sale_price_purchase", 16000],
    ["stock_packs", 4.5],
    ["min_stock", 100],
    ["batch_number", "LOT-001"],
    ["expiry_date", "2027-12-31"],
  ])),
);

// One sheet "Stock": the headers, then the example row.
export function stockTemplateBytes(): Uint8Array {
  const workbook = utils.book_new();
  utils.book_append_sheet(workbook, utils.json_to_sheet([stockTemplateRow]), "Stock");
  const written: unknown = write(workbook, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("Classeur Excel illisible.");
  return new Uint8Array(written);
}
