// Reading a stock sheet (CSV, XLSX or XLS) into the values of one products
// row per record, and the example workbook that shows its columns.

import { utils, write } from "@e965/xlsx";
import type { SqlStatement } from "../db/access";
import { readImportedNumber } from "../db/numbers";
import { isoDay, localIsoDate } from "../db/format";
import { readSheetFile } from "../db/sheetFile";

export type SheetCell = string | number | boolean | Date;
export type SheetRecord = Record<string, SheetCell>;

// Canonical decomposition with the accents dropped, then one "_" between words.
function normalizedKey(header: string): string {
  return header
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .trim()
    .replace(/[^a-z0-9]+/g, "_")
    .replace(/^_/, "")
    .replace(/_$/, "");
}

// Two headers with one key: the one further right wins.
export function normalizeStockHeader(record: SheetRecord): SheetRecord {
  const normalized: SheetRecord = {};
  for (const [key, value] of Object.entries(record)) normalized[normalizedKey(key)] = value;
  return normalized;
}

function isSheetCell(value: unknown): value is SheetCell {
  return ["string", "number", "boolean"].includes(typeof value) || value instanceof Date;
}

// The records of the first sheet, keyed by the header text of row 1 (a
// repeated header gets "_1", "_2"…). Text files keep every cell as typed
// text, so a French "4,5" or a day-first date is not misread on the way in.
export function readStockSheet(bytes: Uint8Array): SheetRecord[] {
  const workbook = readSheetFile(bytes, { cellDates: false });
  const firstName = workbook.SheetNames[0];
  const sheet = firstName === undefined ? undefined : workbook.Sheets[firstName];
  if (!sheet) return [];
  const rows = utils.sheet_to_json<Record<string, unknown>>(sheet, { defval: "", blankrows: false, raw: true });
  // A row whose cells all hold empty texts (as formulas answering "" leave
  // them) is as empty as one without cells.
  return rows.filter((row) => Object.values(row).some((value) => value !== "")).map(sheetRecord);
}

function sheetRecord(row: Record<string, unknown>): SheetRecord {
  const record: SheetRecord = {};
  for (const [key, value] of Object.entries(row)) record[key] = isSheetCell(value) ? value : String(value);
  return record;
}

function isEmptyCell(value: SheetCell | undefined): value is undefined | "" | 0 | false {
  return value === undefined || value === "" || value === 0 || value === false;
}

// The first of the keys whose value is not empty (empty text, 0, false).
function firstValue(record: SheetRecord, keys: readonly string[]): SheetCell | undefined {
  for (const key of keys) {
    const value = record[key];
    if (!isEmptyCell(value)) return value;
  }
  return undefined;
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

export interface StockSheetRow {
  code: string;
  name: string;
  generic_name: StoredCell;
  category: StoredCell;
  form: StoredCell;
  dosage: StoredCell;
  unit: StoredCell;
  purchase_unit: StoredCell;
  sub_unit: StoredCell;
  sale_unit: StoredCell;
  sub_per_purchase: number;
  detail_per_sub: number;
  purchase_price: number;
  sale_price: number;
  sale_price_sub: number;
  sale_price_purchase: number;
  stock: number;
  min_stock: number;
  batch_number: StoredCell;
  expiry_date: string;
}

function storedCell(value: SheetCell | undefined, fallback: string): StoredCell {
  if (value === undefined) return fallback;
  return value instanceof Date ? expiryValue(value) : value;
}

function numberOf(record: SheetRecord, keys: readonly string[], fallback: number): number {
  const value = firstValue(record, keys);
  return value === undefined ? fallback : readImportedNumber(value);
}

// A stock in purchase units wins, even at 0; it is converted with the row's
// own packaging.
function stockOf(record: SheetRecord, subPerPurchase: number, detailPerSub: number): number {
  const inPurchaseUnits = record.stock_conditionnements;
  if (inPurchaseUnits !== undefined && inPurchaseUnits !== "") {
    return readImportedNumber(inPurchaseUnits) * Math.max(0.000001, subPerPurchase * detailPerSub);
  }
  // "Stock en détail" is the header of the catalogue's CSV export.
  return readImportedNumber(firstValue(record, ["stock_detail", "stock_en_detail", "stock", "quantite"]));
}

// The products values of one record, or null when it lacks a code or a name.
export function stockSheetRow(raw: SheetRecord): StockSheetRow | null {
  const record = normalizeStockHeader(raw);
  const code = String(firstValue(record, ["code", "code_produit", "reference"]) ?? "").trim();
  const name = String(firstValue(record, ["nom", "medicament", "designation"]) ?? "").trim();
  if (code === "" || name === "") return null;
  const detailUnit = storedCell(firstValue(record, ["unite_detail", "unite_vente"]), "Unité");
  const subPerPurchase = numberOf(record, ["sous_conditionnements_par_achat", "nombre_sous_conditionnements"], 1);
  const detailPerSub = numberOf(record, ["details_par_sous_conditionnement", "nombre_unites_detail"], 1);
  return {
    code,
    name,
    generic_name: storedCell(firstValue(record, ["nom_generique", "dci"]), ""),
    category: storedCell(firstValue(record, ["categorie"]), ""),
    form: storedCell(firstValue(record, ["forme"]), ""),
    dosage: storedCell(firstValue(record, ["dosage"]), ""),
    unit: detailUnit,
    purchase_unit: storedCell(firstValue(record, ["conditionnement_achat", "unite_achat", "unite"]), "Boîte"),
    sub_unit: storedCell(firstValue(record, ["sous_conditionnement"]), ""),
    sale_unit: detailUnit,
    sub_per_purchase: subPerPurchase,
    detail_per_sub: detailPerSub,
    purchase_price: numberOf(record, ["prix_achat", "achat"], 0),
    sale_price: numberOf(record, ["prix_detail", "prix_vente", "vente"], 0),
    sale_price_sub: numberOf(record, ["prix_sous_conditionnement"], 0),
    sale_price_purchase: numberOf(record, ["prix_conditionnement"], 0),
    stock: stockOf(record, subPerPurchase, detailPerSub),
    min_stock: numberOf(record, ["stock_minimum", "seuil"], 0),
    batch_number: storedCell(firstValue(record, ["lot", "numero_de_lot"]), ""),
    expiry_date: expiryValue(firstValue(record, ["date_peremption", "peremption"])),
  };
}

function rowValues(row: StockSheetRow): StoredCell[] {
  return [
    row.name,
    row.generic_name,
    row.category,
    row.form,
    row.dosage,
    row.unit,
    row.purchase_unit,
    row.sub_unit,
    row.sale_unit,
    row.sub_per_purchase,
    row.detail_per_sub,
    row.purchase_price,
    row.sale_price,
    row.sale_price_sub,
    row.sale_price_purchase,
    row.stock,
    row.min_stock,
    row.batch_number,
    row.expiry_date,
    row.code,
  ];
}

const importedColumns =
  "name,generic_name,category,form,dosage,unit,purchase_unit,sub_unit,sale_unit,sub_per_purchase," +
  "detail_per_sub,purchase_price,sale_price,sale_price_sub,sale_price_purchase,stock,min_stock,batch_number,expiry_date";

// An existing code (removed ones included) is overwritten and made active;
// the update is guarded so that a code gone meanwhile refuses the import.
export function stockImportStatement(row: StockSheetRow, exists: boolean): SqlStatement {
  if (exists) {
    const assignments = importedColumns
      .split(",")
      .map((column, i) => `${column}=$${i + 1}`)
      .join(",");
    return {
      sql: `UPDATE products SET ${assignments},active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$20`,
      params: rowValues(row),
      minRowsAffected: 1,
    };
  }
  const placeholders = Array.from({ length: 20 }, (_, i) => `$${i + 1}`).join(",");
  return { sql: `INSERT INTO products(${importedColumns},code) VALUES (${placeholders})`, params: rowValues(row) };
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
