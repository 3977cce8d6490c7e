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

afterEach(closeCatalogue);

const fixture = (name: string) => new Uint8Array(readFileSync(join(import.meta.dirname, "fixtures", name)));

describe("files saved by LibreOffice", () => {
  // Made by fixtures/make.sh from fixtures/source.csv.
  it.each(["produits-utf8.csv", "produits-utf8-bom.csv", "produits-windows-1252.csv", "produits-tab.csv"])(
    "%s adds the same three medicines, letters intact",
    async (name) => {
      const page = await freshCatalogue();
      expect(await page.importFile(name, fixture(name))).toEqual({ added: 3, updated: 0, skipped: 0, unreadableExpiries: 2 });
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

describe("the catalogue's own CSV export, imported back", () => {
  it("changes nothing: stocks, barcodes, prescriptions, fractional sale and awkward texts stay", async () => {
    const page = await freshCatalogue();
    await page.execute(
      "UPDATE products SET barcode='3400930000011', prescription_required=1, fractional_sale=1, stock=437.5, " +
        "sale_price_sub=1800, name='=SOMME(A1) sirop', generic_name='-vite', dosage='+5 mg', form='@forme' WHERE code='MED-001'",
    );
    await page.execute("UPDATE products SET barcode='3400930000028', stock=1/3.0, expiry_date='fin 2027', batch_number='L;\"1\"' WHERE code='MED-002'");
    await page.execute("UPDATE products SET stock=-2, category='Ligne 1\nLigne 2\r\nLigne 3' WHERE code='MED-003'");
    const before = await page.products();
    const path = join(page.folder, "stock_pharmacie.csv");
    page.host.scriptSave(path);
    await page.exportCatalogueCsv(await page.selectRows<ProductRow>("SELECT * FROM products WHERE active=1 ORDER BY name"), () => undefined);

    const result = await page.importFile("stock_pharmacie.csv", new Uint8Array(readFileSync(path)));

    expect(result).toEqual({ added: 0, updated: 4, skipped: 0, unreadableExpiries: 1 });
    const after = await page.products();
    const withoutTime = (rows: ProductRow[]) => rows.map(({ updated_at: _, ...row }) => row);
    expect(withoutTime(after)).toEqual(withoutTime(before));
  });
});

describe("an update from a file with fewer columns", () => {
  it("writes only what the file carries, with the stored packaging for a stock in purchase units", async () => {
    const page = await freshCatalogue();
    await page.execute("UPDATE products SET barcode='3400930000011', prescription_required=1, fractional_sale=1 WHERE code='MED-001'");
    const [before] = (await page.products()).filter((row) => row.code === "MED-001");
    const bytes = xlsxBytes({ F: [["Code", "Nom", "Stock conditionnements", "Prix détail"], ["MED-001", "Paracétamol", 2, 300]] });

    expect(await page.importFile("f.xlsx", bytes)).toEqual({ added: 0, updated: 1, skipped: 0, unreadableExpiries: 0 });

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
