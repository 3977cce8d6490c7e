import { read, utils, write } from "@e965/xlsx";
import { describe, expect, it } from "vitest";
import {
  changedColumns,
  changeWords,
  expiryValue,
  normalizeStockHeader,
  sheetUpdate,
  stockColumns,
  stockImportStatement,
  stockRecords,
  stockSheetRow,
  stockTemplateBytes,
  stockTemplateRow,
  type SheetRecord,
  type StockColumn,
  type StockSheetRow,
  type StoredProduct,
} from "./stockSheet";
import { sheetLines } from "../files/sheetLines";

const readStockSheet = async (bytes: Uint8Array) => stockRecords(await sheetLines(new Uint8Array(bytes), { cellDates: false }));

function workbookBytes(sheets: Record<string, unknown[][]>, bookType: "xlsx" | "xls" | "csv"): Uint8Array {
  const workbook = utils.book_new();
  for (const [name, rows] of Object.entries(sheets)) utils.book_append_sheet(workbook, utils.aoa_to_sheet(rows), name);
  const written: unknown = write(workbook, { type: "array", bookType });
  if (written instanceof ArrayBuffer) return new Uint8Array(written);
  if (typeof written === "string") return new TextEncoder().encode(written);
  throw new Error("unexpected output");
}

const text = (content: string) => new TextEncoder().encode(content);

describe("normalizeStockHeader", () => {
  it.each([
    ["Détails par sous-conditionnement", "details_par_sous_conditionnement"],
    ["  Unité  détail ", "unite_detail"],
    ["PRIX-ACHAT", "prix_achat"],
    ["SOUS-CONDITIONNEMENTS  PAR ACHAT", "sous_conditionnements_par_achat"],
    ["__N° de lot!", "n_de_lot"],
  ])("%j gives %j", (header, key) => {
    expect(Object.keys(normalizeStockHeader({ [header]: 1 }))).toEqual([key]);
  });

  it("keeps the right-hand value of two headers with one key", () => {
    expect(normalizeStockHeader({ Lot: "A", LOT: "B" })).toEqual({ lot: "B" });
  });
});

describe("readStockSheet", () => {
  it.each(["xlsx", "xls"] as const)("reads the first sheet of a %s workbook, typed cells and blank rows skipped", async (type) => {
    const bytes = workbookBytes(
      {
        Stock: [["Code", "Nom", "Stock", "Lot", "Lot"], ["A-1", "Aspirine", 12.5, "L1", "L2"], [], ["", "", "", "", ""], ["B-2", "Bétadine", "", "", ""]],
        Autre: [["Code", "Nom"], ["Z", "Ignoré"]],
      },
      type,
    );
    expect(await readStockSheet(bytes)).toEqual([
      { Code: "A-1", Nom: "Aspirine", Stock: 12.5, Lot: "L1", Lot_1: "L2" },
      { Code: "B-2", Nom: "Bétadine", Stock: "", Lot: "", Lot_1: "" },
    ]);
  });

  it.each([
    ["comma-separated UTF-8 with a mark", "\uFEFFCode,Catégorie,Stock\nA-1,Antalgique,\"4,5\"\n"],
    ["semicolon-separated", "Code;Catégorie;Stock\nA-1;Antalgique;4,5\n"],
  ])("reads a %s text file with every cell as typed text", async (_name, content) => {
    expect(await readStockSheet(text(content))).toEqual([{ Code: "A-1", Catégorie: "Antalgique", Stock: "4,5" }]);
  });

  it("reads a Windows-1252 text file, its own letters included", async () => {
    const bytes = new Uint8Array([
      ...text("Code;Cat"), 0xe9, ...text("gorie;Nom\nA;Hygi"), 0xe8, ...text("ne;"), 0x8c, ...text("stradiol d"), 0x92, ...text("office 5 "), 0x80, 0x0a,
    ]);
    expect(await readStockSheet(bytes)).toEqual([{ Code: "A", Catégorie: "Hygiène", Nom: "Œstradiol d’office 5 €" }]);
  });

  it("reads a UTF-8 text file without a mark, and takes back the apostrophe of an exported formula-like text", async () => {
    expect(await readStockSheet(text("Code;Nom;Stock en détail\nA-1;'=Crème d’arnica;12\n"))).toEqual([
      { Code: "A-1", Nom: "=Crème d’arnica", "Stock en détail": "12" },
    ]);
  });

  it.each([
    ["headers only", [["Code", "Nom"]]],
    ["rows of empty texts only", [["Code", "Nom"], ["", ""], ["", ""]]],
  ])("gives no record for a sheet of %s", async (_name, rows) => {
    expect(await readStockSheet(workbookBytes({ Stock: rows }, "xlsx"))).toEqual([]);
  });
});

describe("expiryValue", () => {
  it.each([
    [undefined, ""],
    [46387, "2026-12-31"],
    [61, "1900-03-01"],
    ["31/12/2027", "2027-12-31"],
    ["31-12-2027", "2027-12-31"],
    [" fin 2027 ", "fin 2027"],
    ["2027-12-31", "2027-12-31"],
    [new Date(2027, 11, 31), "2027-12-31"],
  ])("%j is stored as %j", (value, stored) => {
    expect(expiryValue(value)).toBe(stored);
  });
});

describe("stockSheetRow", () => {
  it("takes every column of the template and converts its stock to detail units", () => {
    expect(stockSheetRow({ ...stockTemplateRow })).toEqual({
      code: "MED-001",
      name: "Paracétamol 500 mg",
      generic_name: "Paracétamol",
      category: "Antalgique",
      form: "Comprimé",
      dosage: "500 mg",
      unit: "Comprimé",
      purchase_unit: "Boîte",
      sub_unit: "Plaquette",
      sale_unit: "Comprimé",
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
      carried: [...stockColumns],
      purchaseUnits: 4.5,
    });
  });

  it.each<[string, SheetRecord, Partial<StockSheetRow>]>([
    ["defaults", { Code: " A ", Nom: " B " }, { code: "A", name: "B", unit: "Unité", sale_unit: "Unité", purchase_unit: "Boîte", sub_per_purchase: 1, detail_per_sub: 1, stock: 0, expiry_date: "" }],
    ["purchase units alone", { Code: "A", Nom: "B", "Stock conditionnements": 7 }, { stock: 7 }],
    ["empty purchase units fall back to detail", { Code: "A", Nom: "B", "Stock conditionnements": "", "Stock détail": 30, Stock: 99 }, { stock: 30 }],
    ["purchase units of 0 win", { Code: "A", Nom: "B", "Stock conditionnements": 0, Stock: 99 }, { stock: 0 }],
    ["the catalogue export's detail stock", { Code: "A", Nom: "B", "Stock en détail": "437.5", Stock: 99 }, { stock: 437.5 }],
    ["French decimal text", { Code: "A", Nom: "B", "Nombre unites detail": "2,5", "Stock conditionnements": "4", Quantite: "1" }, { detail_per_sub: 2.5, stock: 10 }],
    ["alternative keys in order", { Référence: "R", Désignation: "D", DCI: "x", "Unité vente": "Flacon", Achat: 0, "Prix vente": 150, Seuil: "5" }, { code: "R", name: "D", generic_name: "x", unit: "Flacon", sale_unit: "Flacon", purchase_price: 0, sale_price: 150, min_stock: 5 }],
    ["a zero code falls to the next key", { Code: 0, "Code produit": 42, Nom: "B" }, { code: "42" }],
    ["values kept as read", { Code: "A", Nom: "B", Dosage: 500, Lot: " L 1 " }, { dosage: 500, batch_number: " L 1 " }],
  ])("%s", (_name, record, expected) => {
    expect(stockSheetRow(record)).toMatchObject(expected);
  });

  it.each([[{ Code: "A" }], [{ Nom: "B" }], [{ Code: "  ", Nom: "B" }], [{ Code: "A", Nom: false }]])(
    "skips %j",
    (record) => {
      expect(stockSheetRow(record)).toBeNull();
    },
  );
});

describe("stockImportStatement", () => {
  const row = stockSheetRow({ ...stockTemplateRow });
  if (!row) throw new Error("template row refused");
  it("updates a known code under guard and reactivates it", () => {
    const statement = stockImportStatement(row, {});
    expect(statement.sql).toBe(
      "UPDATE products SET name=$1,generic_name=$2,category=$3,form=$4,dosage=$5,unit=$6,purchase_unit=$7,sub_unit=$8,sale_unit=$9,sub_per_purchase=$10,detail_per_sub=$11,purchase_price=$12,sale_price=$13,sale_price_sub=$14,sale_price_purchase=$15,stock=$16,min_stock=$17,batch_number=$18,expiry_date=$19,active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$20",
    );
    expect(statement.minRowsAffected).toBe(1);
    expect(statement.params).toHaveLength(20);
    expect(statement.params[19]).toBe("MED-001");
  });

  it("inserts a new code with the same values", () => {
    const statement = stockImportStatement(row, null);
    expect(statement.sql).toBe(
      "INSERT INTO products(name,generic_name,category,form,dosage,unit,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,purchase_price,sale_price,sale_price_sub,sale_price_purchase,stock,min_stock,batch_number,expiry_date,code) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17,$18,$19,$20)",
    );
    expect(statement.minRowsAffected).toBeUndefined();
    expect(statement.params).toEqual(stockImportStatement(row, {}).params);
  });

  it("sets on a known code only the columns its sheet has", () => {
    const counted = stockSheetRow({ Code: "MED-001", Nom: "Paracétamol", Stock: "300" });
    if (!counted) throw new Error("count row refused");
    expect(stockImportStatement(counted, boxOfHundred)).toEqual({
      sql: "UPDATE products SET name=$1,stock=$2,active=1,updated_at=CURRENT_TIMESTAMP WHERE code=$3",
      params: ["Paracétamol", 300, "MED-001"],
      minRowsAffected: 1,
    });
  });
});

// Stored: a box of 10 blisters of 10 tablets.
const boxOfHundred: StoredProduct = {
  name: "Paracétamol", sub_per_purchase: 10, detail_per_sub: 10, purchase_price: 6840.5, sale_price: 200, stock: 450,
  min_stock: 100, batch_number: "LOT-1", expiry_date: "2027-12-31", active: 1,
};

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
    ["a present column with an empty cell takes its default", { Code: "A", Nom: "Paracétamol", "Prix achat": "", Lot: "" },
      { name: "Paracétamol", purchase_price: 0, batch_number: "" }, ["prix achat", "lot"]],
    ["a new name and expiry", { Code: "A", Nom: "Paracétamol 500", "Date péremption": "31/12/2028" },
      { name: "Paracétamol 500", expiry_date: "2028-12-31" }, ["nom", "date péremption"]],
    ["the detail unit is said once", { Code: "A", Nom: "Paracétamol", "Unité détail": "Gélule" },
      { name: "Paracétamol", unit: "Gélule", sale_unit: "Gélule" }, ["unité détail"]],
  ])("%s", (_case, record, update, words) => {
    const row = stockSheetRow(record);
    if (!row) throw new Error("row refused");
    const changes = sheetUpdate(row, boxOfHundred);
    expect(changes).toEqual(update);
    expect(changeWords(new Set(changedColumns(changes, boxOfHundred)))).toEqual(words);
  });

  it("says a removed medicine comes back", () => {
    const row = stockSheetRow({ Code: "A", Nom: "Paracétamol", Stock: 450 });
    if (!row) throw new Error("row refused");
    const removed = { ...boxOfHundred, active: 0 };
    expect(changeWords(new Set(changedColumns(sheetUpdate(row, removed), removed)))).toEqual(["remis au catalogue"]);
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
    expect((await readStockSheet(stockTemplateBytes())).map(stockSheetRow)).toEqual([stockSheetRow({ ...stockTemplateRow })]);
  });
});
