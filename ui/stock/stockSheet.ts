// Reading a stock sheet (CSV, XLSX or XLS) into what each record says of one
// medicine, the batch that stores it with a movement for every stock it
// changes, and the example workbook that shows its columns.

import { utils, write } from "@e965/xlsx";
import type { SqlStatement } from "../db/access";
import { isoDay, localIsoDate } from "../db/format";
import { stockDifferenceMovement, type ImportMovement } from "../db/importMovement";
import { emptyPackaging, missingIdentity, unreadableNumber, type LeftOutRow } from "../db/leftOutRows";
import { importedFields, normalizeHeader, type ImportedField, type ImportedFieldName } from "../db/medicineColumns";
import { roundQuantity } from "../db/money";
import { refusedRow } from "../db/rowRefusals";
import { readImportedNumber } from "../db/numbers";
import { detailPerSub, subPerPurchase } from "../db/units";
import { filledLines, isBlankCell } from "../files/filledLines";
import type { SheetLines } from "../files/sheetLines";

export type SheetCell = string | number | boolean | Date;
export type SheetRecord = Record<string, SheetCell>;

// A record with the line of the sheet it stands on.
export interface StockSheetLine {
  line: number;
  record: SheetRecord;
  // A heading's text, when the line is one cell across the table.
  heading?: string;
}

// A header's key: its text, "__EMPTY" when blank, and "_1", "_2"… after a
// header met before, so that the leftmost of identical headers keeps it.
function recordKeys(head: readonly string[]): string[] {
  const used = new Set<string>();
  return head.map((header) => {
    const text = header === "" ? "__EMPTY" : header;
    let key = text;
    for (let n = 1; used.has(key); n++) key = `${text}_${n}`;
    used.add(key);
    return key;
  });
}

// The records of the first sheet, keyed by the header row's texts (a
// repeated header gets "_1", "_2"…), each with its line; a line with nothing
// under the headers is none. Text files keep every cell as typed text, so a
// French "4,5" or a day-first date is not misread on the way in.
export function stockRecords(lines: SheetLines): StockSheetLine[] {
  const keys = recordKeys(lines.head);
  return filledLines(lines).map(({ line, cells, heading }) => ({ line, record: Object.fromEntries(keys.map((key, i) => [key, cells[i] ?? ""])), heading }));
}

// Day serials of the 1900 system, which counts a 29 February 1900 that never
// was: from serial 61 (1 March 1900) on, day 0 is 30 December 1899.
function serialDay(serial: number): string {
  const whole = Math.floor(serial);
  const epoch = whole >= 61 ? Date.UTC(1899, 11, 30) : Date.UTC(1899, 11, 31);
  const day = new Date(epoch + whole * 86_400_000);
  return isoDay(day.getUTCFullYear(), day.getUTCMonth() + 1, day.getUTCDate());
}

const dayFirstDate = /^(\d{2})[/-](\d{2})[/-](\d{4})$/;

export function expiryValue(value: SheetCell | undefined): string {
  if (value === undefined || value === false) return "";
  if (value instanceof Date) return localIsoDate(value);
  if (typeof value === "number") return serialDay(value);
  const text = String(value);
  const found = dayFirstDate.exec(text);
  if (found) return `${found[3]}-${found[2]}-${found[1]}`;
  return text.trim();
}

// A cell stored as it came; a flag reaches the database as 1.
type StoredCell = string | number | boolean;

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

function fieldOf(field: SheetField | "stock_packs"): ImportedField {
  return importedFields[field];
}

const numberFields: ReadonlySet<StockColumn> = new Set(sheetFields.filter((field) => fieldOf(field).number !== undefined));

// What one record says of its medicine: only what its filled cells give.
export interface StockSheetRow {
  line: number;
  code: string;
  name: string;
  // The filled cells, by field; a blank cell says nothing. The stock here is
  // in detail units.
  given: Partial<Record<SheetField, StoredCell>>;
  // The stock as given in purchase units, or null.
  purchaseUnits: number | null;
}

// A record left out keeps its code when it has one, so that a code repeated
// on it is still seen.
export type StockSheetReading = { ok: true; row: StockSheetRow } | { ok: false; leftOut: LeftOutRow; code: string | null };

// The file's header and the cell, by normalised key; the rightmost of two
// headers with one key.
type Cells = ReadonlyMap<string, { header: string; value: SheetCell }>;

function cellsOf(record: SheetRecord): Cells {
  return new Map(Object.entries(record).map(([header, value]) => [normalizeHeader(header), { header, value }]));
}

function firstFilled(cells: Cells, names: readonly string[]): { header: string; value: SheetCell } | undefined {
  return names.map((name) => cells.get(name)).find((cell) => cell !== undefined && !isBlankCell(cell.value));
}

// The code and the name: the first value that is not empty (an empty text,
// 0 or false), as text, trimmed.
function identity(cells: Cells, field: "code" | "name"): string {
  const found = importedFields[field].names
    .map((name) => cells.get(name)?.value)
    .find((value) => value !== undefined && value !== "" && value !== 0 && value !== false);
  return found === undefined ? "" : String(found).trim();
}

function storedCell(value: SheetCell): StoredCell {
  return value instanceof Date ? expiryValue(value) : value;
}

type CellReading = { ok: true; value: StoredCell } | { ok: false; reason: string };

function readCell(field: SheetField | "stock_packs", { header, value }: { header: string; value: SheetCell }): CellReading {
  if (field === "expiry_date") return { ok: true, value: expiryValue(value) };
  const kind = fieldOf(field).number;
  if (kind === undefined) return { ok: true, value: storedCell(value) };
  const read = readImportedNumber(value, kind);
  if (read === null) return { ok: false, reason: unreadableNumber(value, header) };
  // A packaging holds something: a factor of 0 would store another stock.
  if ((field === "sub_per_purchase" || field === "detail_per_sub") && read <= 0) {
    return { ok: false, reason: emptyPackaging(value, header) };
  }
  return { ok: true, value: read };
}

// What one record says, or why it is left out: a heading or a cell past its
// column's bound, no code or no name, or a number cell that cannot be read.
export function stockSheetRow({ line, record, heading }: StockSheetLine): StockSheetReading {
  const refused = refusedRow(heading, Object.entries(record));
  if (refused !== null) return { ok: false, leftOut: { line, reason: refused }, code: null };
  const cells = cellsOf(record);
  const code = identity(cells, "code");
  const name = identity(cells, "name");
  const missing = missingIdentity(code, name);
  if (missing !== null) return { ok: false, leftOut: { line, reason: missing }, code: null };
  const given: Partial<Record<SheetField, StoredCell>> = { name };
  for (const field of sheetFields) {
    const cell = firstFilled(cells, importedFields[field].names);
    if (field === "name" || cell === undefined) continue;
    const read = readCell(field, cell);
    if (!read.ok) return { ok: false, leftOut: { line, reason: read.reason }, code };
    given[field] = read.value;
  }
  let purchaseUnits: number | null = null;
  const packs = firstFilled(cells, importedFields.stock_packs.names);
  if (packs !== undefined) {
    const read = readCell("stock_packs", packs);
    if (!read.ok) return { ok: false, leftOut: { line, reason: read.reason }, code };
    purchaseUnits = Number(read.value);
  }
  return { ok: true, row: { line, code, name, given, purchaseUnits } };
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
export type StoredProduct = Partial<Record<StockColumn | "active", string | number | null>>;

// The columns a record sets: only what its filled cells give, so that a
// medicine of the catalogue keeps the rest and a new one takes the table's
// defaults. A stock in purchase units is converted with the packaging the
// sheet gives, else the one the medicine keeps (one unit a level for a new
// one); a stock in detail units is taken as written.
export type SheetValues = Partial<Record<StockColumn, StoredCell>>;

export function sheetValues(row: StockSheetRow, stored: StoredProduct | null): SheetValues {
  const values: SheetValues = { ...row.given };
  if (values.sale_unit !== undefined) values.unit = values.sale_unit;
  if (row.purchaseUnits !== null) {
    const subs = row.given.sub_per_purchase ?? subPerPurchase(stored);
    const details = row.given.detail_per_sub ?? detailPerSub(stored);
    // Held to six decimals: 1,1 boxes of 3 are 3,3, not 3.3000000000000003.
    values.stock = roundQuantity(row.purchaseUnits * Number(subs) * Number(details));
  }
  return values;
}

function differs(column: StockColumn, value: StoredCell, stored: string | number | null | undefined): boolean {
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

export const stockTemplateRow: Readonly<Record<string, string | number>> = Object.freeze({
  Code: "MED-001",
  Nom: "Paracétamol 500 mg",
  "Nom générique": "Paracétamol",
  Catégorie: "Antalgique",
  Forme: "Comprimé",
  Dosage: "500 mg",
  "Conditionnement achat": "Boîte",
  "Sous-conditionnement": "Plaquette",
  "Unité détail": "Comprimé",
  "Sous-conditionnements par achat": 10,
  "Détails par sous-conditionnement": 10,
  "Prix achat": 8000,
  "Prix détail": 200,
  "Prix sous-conditionnement": 1800,
  "Prix conditionnement": 16000,
  "Stock conditionnements": 4.5,
  "Stock minimum": 100,
  Lot: "LOT-001",
  "Date péremption": "2027-12-31",
});

// One sheet "Stock": the headers, then the example row.
export function stockTemplateBytes(): Uint8Array {
  const workbook = utils.book_new();
  utils.book_append_sheet(workbook, utils.json_to_sheet([stockTemplateRow]), "Stock");
  const written: unknown = write(workbook, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("Classeur Excel illisible.");
  return new Uint8Array(written);
}
