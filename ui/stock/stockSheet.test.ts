import { read, utils, write } from "@e965/xlsx";
import { describe, expect, it } from "vitest";
import {
  changedColumns,
  changeWords,
  repeatedCodes,
  sheetValues,
  stockImportStatements,
  stockRecords,
  stockSheetRow,
  stockTemplateBytes,
  stockTemplateRow,
  type SheetValues,
  type StockColumn,
  type StockSheetRow,
  type StoredProduct,
} from "./stockSheet";
import { sheetLines, type CellValue } from "../files/sheetLines";

type SheetRecord = Record<string, CellValue>;

const readStockSheet = async (bytes: Uint8Array) =>
  stockRecords(await sheetLines(new Uint8Array(bytes), { cellDates: true })).map(({ line, record }) => ({ line, record: Object.fromEntries(record) }));

function workbookBytes(sheets: Record<string, unknown[][]>, bookType: "xlsx" | "xls" | "csv"): Uint8Array {
  const workbook = utils.book_new();
  for (const [name, rows] of Object.entries(sheets)) utils.book_append_sheet(workbook, utils.aoa_to_sheet(rows), name);
  const written: unknown = write(workbook, { type: "array", bookType });
  if (written instanceof ArrayBuffer) return new Uint8Array(written);
  if (typeof written === "string") return new TextEncoder().encode(written);
  throw new Error("unexpected output");
}

const text = (content: string) => new TextEncoder().encode(content);

describe("readStockSheet", () => {
  it.each(["xlsx", "xls"] as const)("reads the first sheet of a %s workbook, typed cells, blank rows skipped, each record with its line, the rightmost of two headers", async (type) => {
    const bytes = workbookBytes(
      {
        Stock: [["Code", "Nom", "Stock", "Lot", "Lot"], ["A-1", "Aspirine", 12.5, "L1", "L2"], [], ["", "", "", "", ""], ["B-2", "Bétadine", "", "", ""]],
        Autre: [["Code", "Nom"], ["Z", "Ignoré"]],
      },
      type,
    );
    expect(await readStockSheet(bytes)).toEqual([
      { line: 2, record: { Code: "A-1", Nom: "Aspirine", Stock: 12.5, Lot: "L2" } },
      { line: 5, record: { Code: "B-2", Nom: "Bétadine", Stock: "", Lot: "" } },
    ]);
  });

  it.each([
    ["comma-separated UTF-8 with a mark", "\uFEFFCode,Catégorie,Stock\nA-1,Antalgique,\"4,5\"\n"],
    ["semicolon-separated", "Code;Catégorie;Stock\nA-1;Antalgique;4,5\n"],
  ])("reads a %s text file with every cell as typed text", async (_name, content) => {
    expect(await readStockSheet(text(content))).toEqual([{ line: 2, record: { Code: "A-1", Catégorie: "Antalgique", Stock: "4,5" } }]);
  });

  it("reads a Windows-1252 text file, its own letters included", async () => {
    const bytes = new Uint8Array([
      ...text("Code;Cat"), 0xe9, ...text("gorie;Nom\nA;Hygi"), 0xe8, ...text("ne;"), 0x8c, ...text("stradiol d"), 0x92, ...text("office 5 "), 0x80, 0x0a,
    ]);
    expect(await readStockSheet(bytes)).toEqual([{ line: 2, record: { Code: "A", Catégorie: "Hygiène", Nom: "Œstradiol d’office 5 €" } }]);
  });

  it("reads a UTF-8 text file without a mark, and takes back the apostrophe of an exported formula-like text", async () => {
    expect(await readStockSheet(text("Code;Nom;Stock en détail\nA-1;'=Crème d’arnica;12\n"))).toEqual([
      { line: 2, record: { Code: "A-1", Nom: "=Crème d’arnica", "Stock en détail": "12" } },
    ]);
  });

  it.each([
    ["headers only", [["Code", "Nom"]]],
    ["rows of empty texts only", [["Code", "Nom"], ["", ""], ["", ""]]],
  ])("gives no record for a sheet of %s", async (_name, rows) => {
    expect(await readStockSheet(workbookBytes({ Stock: rows }, "xlsx"))).toEqual([]);
  });
});

const line = (record: SheetRecord, at = 2) => ({ line: at, record: new Map(Object.entries(record)) });

function sheetRow(record: SheetRecord): StockSheetRow {
  const reading = stockSheetRow(line(record));
  if (!reading.ok) throw new Error(reading.leftOut.reason);
  return reading.row;
}

function valuesOf(record: SheetRecord, stored: StoredProduct | null = null): SheetValues {
  const reading = sheetValues(sheetRow(record), stored);
  if (!reading.ok) throw new Error(reading.reason);
  return reading.values;
}

describe("a stock sheet's expiry", () => {
  it.each<[CellValue, string]>([
    [46387, "2026-12-31"],
    [61, "1900-03-01"],
    ["31/12/2027", "2027-12-31"],
    ["31-12-2027", "2027-12-31"],
    ["2027-12-31", "2027-12-31"],
    ["12/2028", "2028-12-31"],
    ["EXP 01/2027", "2027-01-31"],
    [new Date(2027, 11, 31), "2027-12-31"],
    // A 0 says there is none.
    [0, ""],
  ])("%j is stored as %j", (value, stored) => {
    expect(valuesOf({ Code: "A", Nom: "B", "Date péremption": value }).expiry_date).toBe(stored);
  });

  it.each<[CellValue]>([[" fin 2027 "], ["31/02/2027"], [99999999], [-1]])("%j leaves its record out, named", (value) => {
    expect(sheetValues(sheetRow({ Code: "A", Nom: "B", "Date péremption": value }), null)).toEqual({
      ok: false,
      reason: `« ${String(value).trim()} » n’est pas une date lisible (colonne « Date péremption »)`,
    });
  });
});

describe("stockSheetRow and sheetValues", () => {
  it("take every filled cell of the template, the stock in purchase units converted", () => {
    expect(sheetRow({ ...stockTemplateRow })).toMatchObject({ line: 2, code: "MED-001" });
    expect(valuesOf({ ...stockTemplateRow })).toEqual({
      name: "Paracétamol 500 mg",
      generic_name: "Paracétamol",
      category: "Antalgique",
      form: "Comprimé",
      dosage: "500 mg",
      purchase_unit: "Boîte",
      sub_unit: "Plaquette",
      sale_unit: "Comprimé",
      unit: "Comprimé",
      sub_per_purchase: 10,
      detail_per_sub: 10,
      purchase_price: 8000,
      sale_price: 200,
      sale_price_sub: 1800,
      sale_price_purchase: 16000,
      stock: 450,
      min_stock: 100,
      batch_number: "LOT-001",
      expiry_date: "2027-12-31",
    });
  });

  it.each<[string, SheetRecord, { code?: string; values: SheetValues }]>([
    ["code and name alone", { Code: " A ", Nom: " B " }, { code: "A", values: { name: "B" } }],
    ["blank cells say nothing", { Code: "A", Nom: "B", "Prix achat": "", Lot: "  ", Stock: "", "Date péremption": "" }, { values: { name: "B" } }],
    ["purchase units alone", { Code: "A", Nom: "B", "Stock conditionnements": 7 }, { values: { name: "B", stock: 7 } }],
    ["empty purchase units leave the detail stock", { Code: "A", Nom: "B", "Stock conditionnements": "", "Stock détail": 30, Stock: 99 }, { values: { name: "B", stock: 30 } }],
    ["purchase units of 0 are a stock", { Code: "A", Nom: "B", "Stock conditionnements": 0 }, { values: { name: "B", stock: 0 } }],
    ["a detail stock of 0 is a stock", { Code: "A", Nom: "B", Stock: 0 }, { values: { name: "B", stock: 0 } }],
    ["the catalogue export's detail stock", { Code: "A", Nom: "B", "Stock en détail": "437.5", Stock: 99 }, { values: { name: "B", stock: 437.5 } }],
    ["French numbers and the app's thousands point", { Code: "A", Nom: "B", "Nombre unites detail": "2,5", "Prix achat": "3.500", "Prix détail": "1 234,50", Quantite: "0.125" }, { values: { name: "B", detail_per_sub: 2.5, purchase_price: 3500, sale_price: 1234.5, stock: 0.125 } }],
    ["alternative keys in order", { Référence: "R", Désignation: "D", DCI: "x", "Unité vente": "Flacon", Achat: 0, "Prix vente": 150, Seuil: "5" }, { code: "R", values: { name: "D", generic_name: "x", sale_unit: "Flacon", unit: "Flacon", purchase_price: 0, sale_price: 150, min_stock: 5 } }],
    ["a zero code falls to the next key", { Code: 0, "Code produit": 42, Nom: "B" }, { code: "42", values: { name: "B" } }],
    ["texts kept as read", { Code: "A", Nom: "B", Dosage: 500, Lot: " L 1 " }, { values: { name: "B", dosage: "500", batch_number: " L 1 " } }],
  ])("%s", (_name, record, { code, values }) => {
    if (code !== undefined) expect(sheetRow(record).code).toBe(code);
    expect(valuesOf(record)).toEqual(values);
  });

  it.each<[SheetRecord, string]>([
    [{ Code: "A" }, "nom manquant"],
    [{ Nom: "B" }, "code manquant"],
    [{ Code: "  ", Nom: false }, "code et nom manquants"],
  ])("leaves %j out: %s", (record, reason) => {
    expect(stockSheetRow(line(record, 7))).toEqual({ ok: false, leftOut: { line: 7, reason } });
  });

  it.each<[SheetRecord, string]>([
    [{ Code: "A", Nom: "B", Stock: "N/A" }, "« N/A » n’est pas un nombre lisible (colonne « Stock »)"],
    [{ Code: "A", Nom: "B", "PRIX ACHAT ": "12 Ar 50" }, "« 12 Ar 50 » n’est pas un nombre lisible (colonne « PRIX ACHAT »)"],
    [{ Code: "A", Nom: "B", "Stock conditionnements": true }, "« true » n’est pas un nombre lisible (colonne « Stock conditionnements »)"],
    [{ Code: "A", Nom: "B", "Sous-conditionnements par achat": 0 }, "« 0 » : il faut un nombre supérieur à 0 (colonne « Sous-conditionnements par achat »)"],
  ])("leaves %j out once read: %s", (record, reason) => {
    expect(sheetValues(sheetRow(record), null)).toEqual({ ok: false, reason });
  });
});

describe("repeatedCodes", () => {
  it.each<[{ line: number; code: string }[], string | null]>([
    [[{ line: 2, code: "A" }, { line: 3, code: "a" }], null],
    [
      [{ line: 2, code: "A" }, { line: 3, code: "B" }, { line: 7, code: "A" }],
      "Code en double : A (lignes 2, 7). Une feuille de stock ne donne qu’une ligne par médicament.",
    ],
    [
      [{ line: 2, code: "A" }, { line: 3, code: "B" }, { line: 4, code: "B" }, { line: 5, code: "A" }, { line: 6, code: "B" }],
      "Codes en double : A (lignes 2, 5), B (lignes 3, 4, 6). Une feuille de stock ne donne qu’une ligne par médicament.",
    ],
  ])("%j", (rows, message) => {
    expect(repeatedCodes(rows)).toBe(message);
  });
});

// Stored: a box of 10 blisters of 10 tablets.
const boxOfHundred: StoredProduct = {
  name: "Paracétamol", sub_per_purchase: 10, detail_per_sub: 10, purchase_price: 6840.5, sale_price: 200, stock: 450,
  min_stock: 100, batch_number: "LOT-1", expiry_date: "2027-12-31", active: 1,
};

const movement = { reference: "AJS-1", today: "2026-12-18" };
const statementsOf = (record: SheetRecord, stored: StoredProduct | null) => stockImportStatements(sheetRow(record).code, valuesOf(record, stored), stored, movement);

describe("stockImportStatements", () => {
  it("inserts a new code with what the sheet fills, the table's defaults for the rest, and its stock as one movement", () => {
    const filled = { Code: "NEW", Nom: "Neuf", "Stock conditionnements": 3, "Prix détail": "", "Unité détail": "Flacon", Lot: "L1" };
    expect(statementsOf(filled, null)).toEqual([
      {
        sql: "INSERT INTO products(name,unit,sale_unit,stock,batch_number,code) VALUES ($1,$2,$3,$4,$5,$6)",
        params: ["Neuf", "Flacon", "Flacon", 3, "L1", "NEW"],
      },
      {
        sql: "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) SELECT id,$1,$2,$3,$4,$5 FROM products WHERE code=$6",
        params: ["Ajustement", 3, "Import de feuille de stock", "AJS-1", "2026-12-18", "NEW"],
      },
    ]);
  });

  it("inserts a new code without stock and without movement", () => {
    expect(statementsOf({ Code: "NEW", Nom: "Neuf" }, null)).toHaveLength(1);
  });

  it("sets on a known code only what the sheet fills, the stock's difference recorded first", () => {
    const counted = { Code: "MED-001", Nom: "Paracétamol", Stock: "300", Lot: "" };
    expect(statementsOf(counted, boxOfHundred)).toEqual([
      {
        sql:
          "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) " +
          "SELECT id,$1,ROUND($2-stock,6),$3,$4,$5 FROM products WHERE code=$6 AND stock<>$7",
        params: ["Ajustement", 300, "Import de feuille de stock", "AJS-1", "2026-12-18", "MED-001", 300],
      },
      {
        sql: "UPDATE products SET name=$1,stock=$2,active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$3",
        params: ["Paracétamol", 300, "MED-001"],
        minRowsAffected: 1,
      },
    ]);
  });

  it("writes no movement when the sheet gives no stock", () => {
    expect(statementsOf({ Code: "MED-001", Nom: "Paracétamol", Lot: "L2" }, boxOfHundred)).toEqual([
      {
        sql: "UPDATE products SET name=$1,batch_number=$2,active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$3",
        params: ["Paracétamol", "L2", "MED-001"],
        minRowsAffected: 1,
      },
    ]);
  });
});

describe("what a sheet changes on a known medicine", () => {
  it.each<[string, SheetRecord, Partial<Record<StockColumn, unknown>>, string[]]>([
    ["a count sheet: the stock alone", { Code: "A", Nom: "Paracétamol", Stock: "300" }, { name: "Paracétamol", stock: 300 },
      ["stock"]],
    ["the same count again: nothing", { Code: "A", Nom: "Paracétamol", Quantité: 450 }, { name: "Paracétamol", stock: 450 }, []],
    ["purchase units with the stored packaging", { Code: "A", Nom: "Paracétamol", "Stock conditionnements": "3" },
      { name: "Paracétamol", stock: 300 }, ["stock"]],
    ["purchase units with the sheet's packaging where it has one",
      { Code: "A", Nom: "Paracétamol", "Stock conditionnements": 3, "Sous-conditionnements par achat": 2 },
      { name: "Paracétamol", stock: 60, sub_per_purchase: 2 }, ["sous-conditionnements par achat", "stock"]],
    ["a fraction of purchase units, held to six decimals", { Code: "A", Nom: "Paracétamol", "Stock conditionnements": "1,1", "Détails par sous-conditionnement": 3, "Sous-conditionnements par achat": 1 },
      { name: "Paracétamol", stock: 3.3, detail_per_sub: 3, sub_per_purchase: 1 }, ["sous-conditionnements par achat", "détails par sous-conditionnement", "stock"]],
    ["blank cells keep what is stored", { Code: "A", Nom: "Paracétamol", "Prix achat": "", Lot: "", "Stock conditionnements": "" },
      { name: "Paracétamol" }, []],
    ["a new name and expiry", { Code: "A", Nom: "Paracétamol 500", "Date péremption": "31/12/2028" },
      { name: "Paracétamol 500", expiry_date: "2028-12-31" }, ["nom", "date péremption"]],
    ["the detail unit is said once", { Code: "A", Nom: "Paracétamol", "Unité détail": "Gélule" },
      { name: "Paracétamol", unit: "Gélule", sale_unit: "Gélule" }, ["unité détail"]],
  ])("%s", (_case, record, values, words) => {
    const changes = valuesOf(record, boxOfHundred);
    expect(changes).toEqual(values);
    expect(changeWords(new Set(changedColumns(changes, boxOfHundred)))).toEqual(words);
  });

  it("says a removed medicine comes back", () => {
    const removed = { ...boxOfHundred, active: 0 };
    const changes = valuesOf({ Code: "A", Nom: "Paracétamol", Stock: 450 }, removed);
    expect(changeWords(new Set(changedColumns(changes, removed)))).toEqual(["remis au catalogue"]);
  });
});

describe("the template workbook", () => {
  it("has one sheet Stock: the 19 headers, then the example with text and number cells", () => {
    const workbook = read(stockTemplateBytes(), { type: "array" });
    expect(workbook.SheetNames).toEqual(["Stock"]);
    const rows = utils.sheet_to_json<unknown[]>(workbook.Sheets.Stock, { header: 1 });
    expect(rows[0]).toEqual(Object.keys(stockTemplateRow));
    expect(rows[0]).toHaveLength(19);
    expect(rows[1]).toEqual(Object.values(stockTemplateRow));
    expect(workbook.Sheets.Stock.S2.t).toBe("s");
    expect(workbook.Sheets.Stock.P2).toMatchObject({ t: "n", v: 4.5 });
  });

  it("reads back as the example row", async () => {
    const [read] = await readStockSheet(stockTemplateBytes());
    expect(valuesOf(read.record)).toEqual(valuesOf({ ...stockTemplateRow }));
  });
});
