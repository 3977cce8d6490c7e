// @vitest-environment happy-dom
// The medicine import on the real host and a real SQLite file: files saved by
// LibreOffice in each encoding, the catalogue's own export read back, and the
// messages that tell a person what the import could not take.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import type { ProductRow } from "./productRow";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";
import { chosenFile, xlsxBytes } from "../files/testing/testFiles";
import { readImportFile } from "./importFile";
import { boxCases, caseSheet, expiryCases, fractionalMedicines, quantityCases } from "../db/testing/medicineRowCases";
import { importSummary } from "./catalogueFiles";

afterEach(closeCatalogue);

const fixture = (name: string) => new Uint8Array(readFileSync(join(import.meta.dirname, "fixtures", name)));

describe("files saved by LibreOffice", () => {
  // Made by fixtures/make.sh from fixtures/source.csv. LibreOffice wrote the
  // expiry 31/12/2027 as "31/12/27": a year of two digits is no date the
  // import guesses, so that row is named and left out, as is "fin 2027".
  it.each(["produits-utf8.csv", "produits-utf8-bom.csv", "produits-windows-1252.csv", "produits-tab.csv"])(
    "%s adds the readable medicine and names the two expiries it cannot read, letters intact",
    async (name) => {
      const page = await freshCatalogue();
      expect(await page.importFile(name, fixture(name))).toEqual({
        added: 1,
        updated: 0,
        skipped: [
          { line: 2, reason: "« 31/12/27 » n’est pas une date lisible (colonne « Date péremption »)" },
          { line: 4, reason: "« fin 2027 » n’est pas une date lisible (colonne « Date péremption »)" },
        ],
      });
      const added = (await page.products()).filter((row) => row.code.startsWith("MED-2"));
      expect(added.map(({ code, name, generic_name, category, sale_unit, sale_price, stock, expiry_date, prescription_required }) => ({
        code, name, generic_name, category, sale_unit, sale_price, stock, expiry_date, prescription_required,
      }))).toEqual([
        { code: "MED-202", name: "Crème d’arnica 50 ml", generic_name: "Arnica", category: "Premiers soins", sale_unit: "Tube", sale_price: 6000.5, stock: 12, expiry_date: "2028-06-30", prescription_required: 0 },
      ]);
      const rows = await readImportFile(chosenFile(name, fixture(name)));
      expect(rows.map(({ row }) => row.get("Nom"))).toEqual(["Œstradiol gel 80 g", "Crème d’arnica 50 ml", "Sirop « enfant » 125 ml, 5 €"]);
    },
  );
});

// Each amount cell as a person or the app writes it, beside the value
// stored, and a quantity cell likewise: the first row of the file is line 2.
const nnbsp = "\u202f";
const nbsp = "\u00a0";
const numberCells: [string, number, string, number][] = [
  // price, stored, stock, stored
  ["3.500", 3500, "0.125", 0.125],
  ["28.800", 28800, "12,5", 12.5],
  // A new medicine is sold in whole units: no thousandths of a tablet.
  ["12.000", 12000, "1.500", 1500],
  ["1.234,50", 1234.5, "1.234,5", 1234.5],
  ["2.500,00", 2500, `1${nnbsp}500`, 1500],
  ["12.5", 12.5, "4", 4],
  [`1${nnbsp}234,50`, 1234.5, `2${nbsp}000,25`, 2000.25],
  [`5${nbsp}000`, 5000, "0", 0],
  ["3.500 Ar", 3500, "7.25", 7.25],
  ["8000", 8000, "1e3", 1000],
];

const header = ["Code", "Nom", "Prix détail", "Prix achat", "Stock"];
const numberLines = [
  ...numberCells.map(([price, , stock], i) => [`NUM-${i}`, `Médicament ${i}`, price, price, stock]),
  ["NUM-X", "Sans stock lisible", "3.500", "3.500", "N/A"],
  ["NUM-Y", "Sans prix lisible", "gratuit", "", "2"],
];
const refused = [
  { line: numberCells.length + 2, reason: "« N/A » n’est pas un nombre lisible (colonne « Stock »)" },
  { line: numberCells.length + 3, reason: "« gratuit » n’est pas un nombre lisible (colonne « Prix détail »)" },
];

describe("numbers in an imported file", () => {
  it.each([
    { name: "a CSV file", file: "prix.csv", bytes: () => new TextEncoder().encode([header, ...numberLines].map((line) => line.join(";")).join("\n")) },
    { name: "an XLSX file of text cells", file: "prix.xlsx", bytes: () => xlsxBytes({ F: [header, ...numberLines] }) },
  ])("are read from $name as written, and a row with a cell that cannot be read is named and left out", async ({ file, bytes }) => {
    const page = await freshCatalogue();
    const result = await page.importFile(file, bytes());
    expect(result).toEqual({ added: numberCells.length, updated: 0, skipped: refused });
    expect(importSummary(result)).toBe(
      `Import terminé : ${numberCells.length} ajouté(s), 0 mis à jour, 2 ignoré(s) : ligne 12 : « N/A » n’est pas un nombre lisible ` +
        "(colonne « Stock ») ; ligne 13 : « gratuit » n’est pas un nombre lisible (colonne « Prix détail »).",
    );
    const stored = await page.selectRows<{ code: string; sale_price: number; purchase_price: number; stock: number }>(
      "SELECT code, sale_price, purchase_price, stock FROM products WHERE code LIKE 'NUM-%' ORDER BY id",
    );
    expect(stored).toEqual(
      numberCells.map(([, price, , stock], i) => ({ code: `NUM-${i}`, sale_price: price, purchase_price: price, stock })),
    );
  });

  it("names every row it leaves out: the first ten, then how many more", async () => {
    const page = await freshCatalogue();
    const lines = Array.from({ length: 13 }, (_, i) => [`BAD-${i}`, "Sirop", "N/A"]);
    await expect(page.importFile("f.xlsx", xlsxBytes({ F: [["Code", "Nom", "Prix détail"], ...lines] }))).rejects.toThrow(
      "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires. " +
        Array.from({ length: 10 }, (_, i) => `${i === 0 ? "L" : "l"}igne ${i + 2} : « N/A » n’est pas un nombre lisible (colonne « Prix détail »)`).join(" ; ") +
        " ; et 3 autre(s).",
    );
    expect(await page.selectRows("SELECT COUNT(*) n FROM products WHERE code LIKE 'BAD-%'")).toEqual([{ n: 0 }]);
  });
});

type Catalogue = Awaited<ReturnType<typeof freshCatalogue>>;

// The active catalogue saved by the CSV export, then imported back.
async function exportedAndImportedBack(page: Catalogue) {
  const path = join(page.folder, "stock_pharmacie.csv");
  page.host.scriptSave(path);
  await page.exportCatalogueCsv(await page.selectRows<ProductRow>("SELECT * FROM products WHERE active=1 ORDER BY name"), () => undefined);
  return page.importFile("stock_pharmacie.csv", new Uint8Array(readFileSync(path)));
}

const withoutTime = (rows: ProductRow[]) => rows.map(({ updated_at: _, ...row }) => row);

describe("the catalogue's own CSV export, imported back", () => {
  it("changes nothing: stocks, barcodes, prescriptions, fractional sale and awkward texts stay", async () => {
    const page = await freshCatalogue();
    await page.execute(
      "UPDATE products SET barcode='3400930000011', prescription_required=1, fractional_sale=1, stock=437.5, " +
        "sale_price_sub=1800, name='=SOMME(A1) sirop', generic_name='-vite', dosage='+5 mg', form='@forme' WHERE code='MED-001'",
    );
    await page.execute("UPDATE products SET barcode='3400930000028', stock=1/3.0, expiry_date='fin 2027', batch_number='L;\"1\"' WHERE code='MED-002'");
    await page.execute("UPDATE products SET stock=-2, category='Ligne 1\nLigne 2\r\nLigne 3' WHERE code='MED-003'");
    // Thousands in every amount, a quantity of a thousandth, a price with cents.
    await page.execute(
      "UPDATE products SET stock=0.125, purchase_price=28800, sale_price=3.5, sale_price_sub=3500, sale_price_purchase=1234.5, " +
        "min_stock=1.5, detail_per_sub=12.5 WHERE code='MED-004'",
    );
    const before = await page.products();

    // An expiry stored as words before dates were read whole cannot come
    // back: its row is named and left as it is.
    expect(await exportedAndImportedBack(page)).toEqual({
      added: 0,
      updated: 3,
      skipped: [{ line: 3, reason: "« fin 2027 » n’est pas une date lisible (colonne « Date péremption »)" }],
    });
    expect(withoutTime(await page.products())).toEqual(withoutTime(before));
  });

  it("reads a mark before three digits of an amount as thousands, whichever mark, refuses thousandths, and reads its prices back", async () => {
    const page = await freshCatalogue();
    const csv = [
      "Code;Nom;Prix détail;Prix achat;Prix sous-conditionnement",
      // A file in English format beside the app's own notation.
      "AMT-1;Sirop;3,500;1,250,000;1.250,50",
      "AMT-2;Gel;1,5;12,345;12.5",
      "AMT-3;Crème;0,125;100;",
      "AMT-4;Pommade;100;1234.567;",
    ].join("\n");
    expect(await page.importFile("prix.csv", new TextEncoder().encode(csv))).toEqual({
      added: 2,
      updated: 0,
      skipped: [
        { line: 4, reason: "« 0,125 » n’est pas un nombre lisible (colonne « Prix détail »)" },
        { line: 5, reason: "« 1234.567 » n’est pas un nombre lisible (colonne « Prix achat »)" },
      ],
    });
    expect(await page.product("AMT-1")).toMatchObject({ sale_price: 3500, purchase_price: 1250000, sale_price_sub: 1250.5 });
    expect(await page.product("AMT-2")).toMatchObject({ sale_price: 1.5, purchase_price: 12345, sale_price_sub: 12.5 });
    const before = await page.products();

    await exportedAndImportedBack(page);

    expect(withoutTime(await page.products())).toEqual(withoutTime(before));
  });
});

describe("an update from a file with fewer columns", () => {
  it("writes only what the file carries, with the stored packaging for a stock in purchase units", async () => {
    const page = await freshCatalogue();
    await page.execute("UPDATE products SET barcode='3400930000011', prescription_required=1, fractional_sale=1 WHERE code='MED-001'");
    const [before] = (await page.products()).filter((row) => row.code === "MED-001");
    const bytes = xlsxBytes({ F: [["Code", "Nom", "Stock conditionnements", "Prix détail"], ["MED-001", "Paracétamol", 2, 300]] });

    expect(await page.importFile("f.xlsx", bytes)).toEqual({ added: 0, updated: 1, skipped: [] });

    const [after] = (await page.products()).filter((row) => row.code === "MED-001");
    expect(after).toEqual({
      ...before,
      name: "Paracétamol",
      stock: 2 * before.sub_per_purchase * before.detail_per_sub,
      sale_price: 300,
      sale_price_sub: 300 * before.detail_per_sub,
      sale_price_purchase: 300 * before.detail_per_sub * before.sub_per_purchase,
      updated_at: after.updated_at,
    });
  });
});

describe("a file without a code or a name column", () => {
  it.each([
    {
      name: "a title above the headers",
      lines: [["Liste des médicaments", ""], ["Code", "Nom"], ["MED-050", "Zinc"]],
      message: "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires. Colonnes trouvées : Liste des médicaments.",
    },
    {
      name: "a misspelt name column",
      lines: [["Code", "Médicaments", "Prix"], ["MED-050", "Zinc", 100]],
      message: "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires. Colonnes trouvées : Code, Médicaments, Prix.",
    },
    {
      name: "both columns but no row with both values",
      lines: [["Code", "Nom"], ["MED-050", ""]],
      message: "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires.",
    },
  ])("$name: says which columns it found, and writes nothing", async ({ lines, message }) => {
    const page = await freshCatalogue();
    const before = await page.products();
    await expect(page.importFile("f.xlsx", xlsxBytes({ F: lines }))).rejects.toThrow(message);
    expect(await page.products()).toEqual(before);
  });
});

describe("stocks an import changes", () => {
  it("are each traced by one adjustment of the exact difference; an equal stock and a new medicine get none", async () => {
    const page = await freshCatalogue();
    await page.execute("UPDATE products SET stock=CASE code WHEN 'MED-001' THEN 450 WHEN 'MED-002' THEN 180 ELSE 60 END");
    const start = new Map((await page.products()).map(({ code, stock }) => [code, stock]));
    const bytes = xlsxBytes({
      F: [
        ["Code", "Nom", "Stock"],
        ["MED-001", "Paracétamol 500 mg", 475.25],
        ["MED-002", "Amoxicilline 500 mg", "12,5"],
        ["MED-003", "SRO sachet", 60],
        ["NEW-1", "Zinc 20 mg", 40],
      ],
    });

    expect(await page.importFile("f.xlsx", bytes)).toEqual({ added: 1, updated: 3, skipped: [] });

    const movements = await page.selectRows<{ code: string; type: string; quantity: number; reason: string; reference: string; date: string }>(
      "SELECT p.code, m.type, m.quantity, m.reason, m.reference, m.date FROM stock_movements m JOIN products p ON p.id=m.product_id ORDER BY m.id",
    );
    expect(movements.map(({ code, type, quantity, reason }) => ({ code, type, quantity, reason }))).toEqual([
      { code: "MED-001", type: "Ajustement", quantity: 25.25, reason: "Import de médicaments" },
      { code: "MED-002", type: "Ajustement", quantity: -167.5, reason: "Import de médicaments" },
    ]);
    expect(movements[0].reference).toMatch(/^AJS-/);
    expect(movements[1].reference).toBe(movements[0].reference);
    expect(movements[0].date).toMatch(/^\d{4}-\d{2}-\d{2}$/);

    const ledger = await page.selectRows<{ code: string; stock: number; moved: number }>(
      "SELECT p.code, p.stock, COALESCE((SELECT SUM(quantity) FROM stock_movements m WHERE m.product_id=p.id), 0) moved FROM products p ORDER BY p.code",
    );
    expect(ledger.find(({ code }) => code === "NEW-1")).toEqual({ code: "NEW-1", stock: 40, moved: 0 });
    // A new medicine starts at its imported stock.
    for (const { code, stock, moved } of ledger) expect(stock).toBe((start.get(code) ?? stock) + moved);
  });
});

// The same cells through the stock sheet: ui/stock/inventoryData.test.ts.
describe("a medicine row read as the stock sheet reads it", () => {
  it.each([
    { name: "stocks in detail units", cases: quantityCases, header: "Stock", extra: [], stored: (c: (typeof quantityCases)[number]) => c.stock },
    { name: "stocks in boxes of 10 × 10", cases: boxCases, header: "Stock conditionnements", extra: [["Sous-conditionnements par achat", 10], ["Détails par sous-conditionnement", 10]] as [string, number][], stored: (c: (typeof boxCases)[number]) => c.stock },
  ])("$name: each as the medicine's units settle it, or named with both readings", async ({ cases, header, extra, stored }) => {
    const page = await freshCatalogue();
    const sheet = caseSheet(cases, header, extra);
    if (sheet.fractional.length > 0) await page.execute(fractionalMedicines(sheet.fractional));
    const result = await page.importFile("stock.csv", new TextEncoder().encode(sheet.rows.map((row) => row.join(";")).join("\n")));
    expect(result.skipped).toEqual(sheet.refused);
    for (const [i, c] of cases.entries()) {
      const expected = stored(c as never);
      if (expected !== undefined) expect(await page.product(sheet.codes[i]), c.cell).toMatchObject({ stock: expected });
    }
  });

  it("expiries: a month and year is its last day; what is no day is named by line and not stored", async () => {
    const page = await freshCatalogue();
    const sheet = caseSheet(expiryCases, "Date péremption");
    const result = await page.importFile("dates.xlsx", xlsxBytes({ F: sheet.rows }));
    expect(result.skipped).toEqual(sheet.refused);
    for (const [i, c] of expiryCases.entries()) {
      const product = await page.product(sheet.codes[i]);
      if (c.day === undefined) expect(product).toBeUndefined();
      else expect(product, String(c.cell)).toMatchObject({ expiry_date: c.day });
    }
  });

  it("the app's export of a syrup and of tablets reads back unchanged", async () => {
    const page = await freshCatalogue();
    await page.execute(fractionalMedicines(["SYR-9"]));
    await page.execute("UPDATE products SET stock=12.125, min_stock=2.5 WHERE code='SYR-9'");
    await page.execute("UPDATE products SET stock=2900, min_stock=1000 WHERE code='MED-001'");
    const before = await page.products();
    expect((await exportedAndImportedBack(page)).skipped).toEqual([]);
    expect(withoutTime(await page.products())).toEqual(withoutTime(before));
  });
});

describe("a cancel", () => {
  it("during the rows of a 3 000-medicine import stores nothing and says so", async () => {
    const page = await freshCatalogue();
    const before = await page.products();
    const lines = ["Code;Nom;Stock", ...Array.from({ length: 3000 }, (_, i) => `CAN-${i};Médicament ${i};${i}`)];
    const notices: [string, string | undefined][] = [];
    const controller = new AbortController();
    let storing = false;
    // Cancelled once the first slice of rows is worked through.
    const progress = (done: number) => {
      if (done >= 500) controller.abort();
    };
    const stored = await page.importCatalogueFile(
      chosenFile("grand.csv", new TextEncoder().encode(lines.join("\n"))),
      (text, type) => notices.push([text, type]),
      progress,
      { signal: controller.signal, storing: () => (storing = true) },
    );
    expect(stored).toBe(false);
    expect(storing).toBe(false);
    expect(notices).toEqual([["Import annulé : rien n’a été enregistré.", undefined]]);
    expect(await page.products()).toEqual(before);
  });

  it("is no longer offered once the file is being stored", async () => {
    const page = await freshCatalogue();
    const marks: string[] = [];
    const stored = await page.importCatalogueFile(
      chosenFile("petit.csv", new TextEncoder().encode("Code;Nom\nCAN-1;Zinc")),
      () => undefined,
      () => marks.push("ligne"),
      { signal: new AbortController().signal, storing: () => marks.push("enregistrement") },
    );
    expect(stored).toBe(true);
    expect(marks.at(-1)).toBe("enregistrement");
  });
});
