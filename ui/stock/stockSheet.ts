// Reading a stock sheet (CSV, XLSX or XLS) into the values of one products
// row per record, and the example workbook that shows its columns.

import { utils, write } from "@e965/xlsx";
import type { SqlStatement } from "../db/access";
import { readImportedNumber } from "../db/numbers";
import { isoDay, localIsoDate } from "../db/format";
import { detailPerSub, subPerPurchase } from "../db/units";
import type { SheetLines } from "../files/sheetLines";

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

// The records of the first sheet, keyed by the header text of row 1 (a
// repeated header gets "_1", "_2"…). Text files keep every cell as typed
// text, so a French "4,5" or a day-first date is not misread on the way in.
// A row whose cells all hold empty texts (as formulas answering "" leave
// them) is as empty as one without cells.
export function stockRecords({ head, body }: SheetLines): SheetRecord[] {
  const keys = recordKeys(head);
  return body.map((cells) => Object.fromEntries(keys.map((key, i) => [key, cells[i] ?? ""])));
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

// The products columns a sheet sets, in the order of the statements.
export const stockColumns = [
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
  "purchase_price",
  "sale_price",
  "sale_price_sub",
  "sale_price_purchase",
  "stock",
  "min_stock",
  "batch_number",
  "expiry_date",
] as const;

export type StockColumn = (typeof stockColumns)[number];

const detailUnitKeys = ["unite_detail", "unite_vente"];
// "Stock en détail" is the header of the catalogue's CSV export.
const detailStockKeys = ["stock_detail", "stock_en_detail", "stock", "quantite"];

// The headers that carry each column, and the words that name it to the
// person in the import's message.
const columnSources: Readonly<Record<StockColumn, { keys: readonly string[]; label: string }>> = {
  name: { keys: ["nom", "medicament", "designation"], label: "nom" },
  generic_name: { keys: ["nom_generique", "dci"], label: "nom générique" },
  category: { keys: ["categorie"], label: "catégorie" },
  form: { keys: ["forme"], label: "forme" },
  dosage: { keys: ["dosage"], label: "dosage" },
  unit: { keys: detailUnitKeys, label: "unité détail" },
  purchase_unit: { keys: ["conditionnement_achat", "unite_achat", "unite"], label: "conditionnement achat" },
  sub_unit: { keys: ["sous_conditionnement"], label: "sous-conditionnement" },
  sale_unit: { keys: detailUnitKeys, label: "unité détail" },
  sub_per_purchase: {
    keys: ["sous_conditionnements_par_achat", "nombre_sous_conditionnements"],
    label: "sous-conditionnements par achat",
  },
  detail_per_sub: { keys: ["details_par_sous_conditionnement", "nombre_unites_detail"], label: "détails par sous-conditionnement" },
  purchase_price: { keys: ["prix_achat", "achat"], label: "prix achat" },
  sale_price: { keys: ["prix_detail", "prix_vente", "vente"], label: "prix détail" },
  sale_price_sub: { keys: ["prix_sous_conditionnement"], label: "prix sous-conditionnement" },
  sale_price_purchase: { keys: ["prix_conditionnement"], label: "prix conditionnement" },
  stock: { keys: ["stock_conditionnements", ...detailStockKeys], label: "stock" },
  min_stock: { keys: ["stock_minimum", "seuil"], label: "stock minimum" },
  batch_number: { keys: ["lot", "numero_de_lot"], label: "lot" },
  expiry_date: { keys: ["date_peremption", "peremption"], label: "date péremption" },
};

const numberColumns: ReadonlySet<StockColumn> = new Set([
  "sub_per_purchase",
  "detail_per_sub",
  "purchase_price",
  "sale_price",
  "sale_price_sub",
  "sale_price_purchase",
  "stock",
  "min_stock",
]);

export interface StockSheetRow extends Record<StockColumn, StoredCell> {
  code: string;
  name: string;
  sub_per_purchase: number;
  detail_per_sub: number;
  purchase_price: number;
  sale_price: number;
  sale_price_sub: number;
  sale_price_purchase: number;
  stock: number;
  min_stock: number;
  expiry_date: string;
  // The columns whose header the sheet has, empty cell or not.
  carried: readonly StockColumn[];
  // The stock as given in purchase units, or null when it came in detail units.
  purchaseUnits: number | null;
}

function storedCell(value: SheetCell | undefined, fallback: string): StoredCell {
  if (value === undefined) return fallback;
  return value instanceof Date ? expiryValue(value) : value;
}

function numberOf(record: SheetRecord, keys: readonly string[], fallback: number): number {
  const value = firstValue(record, keys);
  return value === undefined ? fallback : readImportedNumber(value);
}

// A stock in purchase units wins, even at 0.
function purchaseUnitsOf(record: SheetRecord): number | null {
  const inPurchaseUnits = record.stock_conditionnements;
  if (inPurchaseUnits === undefined || inPurchaseUnits === "") return null;
  return readImportedNumber(inPurchaseUnits);
}

function packagingFactor(subPerPurchase: number, detailPerSub: number): number {
  return Math.max(0.000001, subPerPurchase * detailPerSub);
}

// The products values of one record, or null when it lacks a code or a name.
// A stock in purchase units is converted with the row's own packaging.
export function stockSheetRow(raw: SheetRecord): StockSheetRow | null {
  const record = normalizeStockHeader(raw);
  const code = String(firstValue(record, ["code", "code_produit", "reference"]) ?? "").trim();
  const name = String(firstValue(record, columnSources.name.keys) ?? "").trim();
  if (code === "" || name === "") return null;
  const text = (column: StockColumn, fallback: string) => storedCell(firstValue(record, columnSources[column].keys), fallback);
  const number = (column: StockColumn, fallback: number) => numberOf(record, columnSources[column].keys, fallback);
  const detailUnit = text("sale_unit", "Unité");
  const subPerPurchase = number("sub_per_purchase", 1);
  const detailPerSub = number("detail_per_sub", 1);
  const purchaseUnits = purchaseUnitsOf(record);
  return {
    code,
    name,
    generic_name: text("generic_name", ""),
    category: text("category", ""),
    form: text("form", ""),
    dosage: text("dosage", ""),
    unit: detailUnit,
    purchase_unit: text("purchase_unit", "Boîte"),
    sub_unit: text("sub_unit", ""),
    sale_unit: detailUnit,
    sub_per_purchase: subPerPurchase,
    detail_per_sub: detailPerSub,
    purchase_price: number("purchase_price", 0),
    sale_price: number("sale_price", 0),
    sale_price_sub: number("sale_price_sub", 0),
    sale_price_purchase: number("sale_price_purchase", 0),
    stock:
      purchaseUnits === null
        ? readImportedNumber(firstValue(record, detailStockKeys))
        : purchaseUnits * packagingFactor(subPerPurchase, detailPerSub),
    min_stock: number("min_stock", 0),
    batch_number: text("batch_number", ""),
    expiry_date: expiryValue(firstValue(record, columnSources.expiry_date.keys)),
    carried: stockColumns.filter((column) => columnSources[column].keys.some((key) => key in record)),
    purchaseUnits,
  };
}

// The medicine as stored, as far as a sheet may change it.
export type StoredProduct = Partial<Record<StockColumn | "active", string | number | null>>;

// What a sheet sets on a medicine already in the catalogue: only the columns
// it carries, the others keep what is stored. A stock in purchase units is
// converted with the packaging the medicine has once the sheet is applied.
export function sheetUpdate(row: StockSheetRow, stored: StoredProduct): Partial<Record<StockColumn, StoredCell>> {
  const carries = (column: StockColumn) => row.carried.includes(column);
  const update: Partial<Record<StockColumn, StoredCell>> = {};
  for (const column of row.carried) update[column] = row[column];
  if (carries("stock") && row.purchaseUnits !== null) {
    const subPerPurchaseKept = carries("sub_per_purchase") ? row.sub_per_purchase : subPerPurchase(stored);
    const detailPerSubKept = carries("detail_per_sub") ? row.detail_per_sub : detailPerSub(stored);
    update.stock = row.purchaseUnits * packagingFactor(subPerPurchaseKept, detailPerSubKept);
  }
  return update;
}

function differs(column: StockColumn, value: StoredCell, stored: string | number | null | undefined): boolean {
  if (numberColumns.has(column)) return Number(value) !== Number(stored ?? 0);
  return String(value) !== String(stored ?? "");
}

export type StockChange = StockColumn | "active";

// What an update changes on the stored medicine; a removed medicine is
// brought back.
export function changedColumns(update: Partial<Record<StockColumn, StoredCell>>, stored: StoredProduct): StockChange[] {
  const changed: StockChange[] = stockColumns.filter((column) => {
    const value = update[column];
    return value !== undefined && differs(column, value, stored[column]);
  });
  if (Number(stored.active) === 0) changed.push("active");
  return changed;
}

// The changes in the sheet's words, in column order, each said once.
export function changeWords(changes: ReadonlySet<StockChange>): string[] {
  const words = stockColumns.filter((column) => changes.has(column)).map((column) => columnSources[column].label);
  if (changes.has("active")) words.push("remis au catalogue");
  return [...new Set(words)];
}

// A new code takes every column, the defaults where the sheet is
// silent. An existing code (removed ones included) takes what the sheet
// carries and is made active; the update is guarded so that a code gone
// meanwhile refuses the import.
export function stockImportStatement(row: StockSheetRow, stored: StoredProduct | null): SqlStatement {
  if (stored !== null) {
    const update = sheetUpdate(row, stored);
    const set = stockColumns.flatMap((column) => {
      const value = update[column];
      return value === undefined ? [] : [{ column, value }];
    });
    const assignments = set.map(({ column }, i) => `${column}=$${i + 1},`).join("");
    return {
      sql: `UPDATE products SET ${assignments}active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$${set.length + 1}`,
      params: [...set.map(({ value }) => value), row.code],
      minRowsAffected: 1,
    };
  }
  const placeholders = Array.from({ length: stockColumns.length + 1 }, (_, i) => `$${i + 1}`).join(",");
  return {
    sql: `INSERT INTO products(${stockColumns.join(",")},code) VALUES (${placeholders})`,
    params: [...stockColumns.map((column) => row[column]), row.code],
  };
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
