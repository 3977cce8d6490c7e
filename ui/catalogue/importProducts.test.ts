// @vitest-environment happy-dom
// The medicine import on the real host and a real SQLite file: files saved by
// LibreOffice in each encoding, the catalogue's own export read back, and the
// messages that tell a person what the import could not take.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import type { ProductRow } from "./productRow";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";
import { xlsxBytes } from "../files/testing/testFiles";
import { importSummary } from "./catalogueFiles";

afterEach(closeCatalogue);

const fixture = (name: string) => new Uint8Array(readFileSync(join(import.meta.dirname, "fixtures", name)));

describe("files saved by LibreOffice", () => {
  // Made by fixtures/make.sh from fixtures/source.csv.
  it.each(["produits-utf8.csv", "produits-utf8-bom.csv", "produits-windows-1252.csv", "produits-tab.csv"])(
    "%s adds the same three medicines, letters intact",
    async (name) => {
      const page = await freshCatalogue();
      expect(await page.importFile(name, fixture(name))).toEqual({ added: 3, updated: 0, skipped: [], unreadableExpiries: 2 });
      const added = (await page.products()).filter((row) => row.code.startsWith("MED-2"));
      expect(added.map(({ code, name, generic_name, category, sale_unit, sale_price, stock, expiry_date, prescription_required }) => ({
        code, name, generic_name, category, sale_unit, sale_price, stock, expiry_date, prescription_required,
      }))).toEqual([
        { code: "MED-201", name: "Œstradiol gel 80 g", generic_name: "Œstradiol", category: "Hormones", sale_unit: "Tube", sale_price: 12500, stock: 4, expiry_date: "31/12/27", prescription_required: 1 },
        { code: "MED-202", name: "Crème d’arnica 50 ml", generic_name: "Arnica", category: "Premiers soins", sale_unit: "Tube", sale_price: 6000.5, stock: 12, expiry_date: "2028-06-30", prescription_required: 0 },
        { code: "MED-203", name: "Sirop « enfant » 125 ml, 5 €", generic_name: "Ibuprofène", category: "Antalgique", sale_unit: "Flacon", sale_price: 4500, stock: 0, expiry_date: "fin 2027", prescription_required: 0 },
      ]);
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
  ["12.000", 12000, "1.500", 1.5],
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
    expect(result).toEqual({ added: numberCells.length, updated: 0, skipped: refused, unreadableExpiries: 0 });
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

    expect(await exportedAndImportedBack(page)).toEqual({ added: 0, updated: 4, skipped: [], unreadableExpiries: 1 });
    expect(withoutTime(await page.products())).toEqual(withoutTime(before));
  });

  it("keeps imported amounts with thousandths, stored to the cent", async () => {
    const page = await freshCatalogue();
    const csv = "Code;Nom;Prix détail;Prix achat;Prix sous-conditionnement\nAMT-1;Sirop;1,125;12,345;2,675";
    await page.importFile("prix.csv", new TextEncoder().encode(csv));
    expect(await page.product("AMT-1")).toMatchObject({ sale_price: 1.13, purchase_price: 12.35, sale_price_sub: 2.68 });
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

    expect(await page.importFile("f.xlsx", bytes)).toEqual({ added: 0, updated: 1, skipped: [], unreadableExpiries: 0 });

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

    expect(await page.importFile("f.xlsx", bytes)).toEqual({ added: 1, updated: 3, skipped: [], unreadableExpiries: 0 });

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
