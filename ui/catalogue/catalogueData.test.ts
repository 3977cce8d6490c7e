// @vitest-environment happy-dom
// The catalogue's writes on the real host and a real SQLite file: the form's
// save, the removal, the import of real files and the CSV export.
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";
import { blankProduct, formFromRow, readProduct, type ProductForm, type ProductValues } from "./productForm";
import { typedText } from "../db/numbers";
import * as XLSX from "@e965/xlsx";
import { excelTemplateBytes, wordTemplateBytes, wordTemplateHtml } from "./importTemplates";
import { importTemplateRow } from "./importFormat";
import { docxBytes, xlsxBytes } from "../files/testing/testFiles";

afterEach(closeCatalogue);

// What the save receives once the form has been read.
function values(form: ProductForm): ProductValues {
  const read = readProduct(form);
  if (!read.ok) throw new Error(Object.values(read.problems).join(" ; "));
  return read.values;
}

const newForm = (changes: Partial<ProductForm>): ProductForm => ({
  ...blankProduct,
  code: "MED-100",
  name: "Ibuprofène 400 mg",
  purchase_price: "9000",
  sale_price: "200",
  sub_per_purchase: "10",
  stock: "0",
  ...changes,
});

describe("the medicine form", () => {
  it("adds a medicine with derived prices, and its opening stock as an entry", async () => {
    const page = await freshCatalogue();
    await page.saveProduct(values(newForm({ code: "  MED-100 ", stock: "450", category: "Anti-inflammatoire" })), null);
    await page.saveProduct(values(newForm({ code: "MED-101", sale_price_sub: "1800" })), null);

    expect(await page.product("MED-100")).toMatchObject({
      name: "Ibuprofène 400 mg",
      unit: "Comprimé",
      sale_price_sub: 2000,
      sale_price_purchase: 20000,
      stock: 450,
      active: 1,
      supplier_id: null,
      category: "Anti-inflammatoire",
    });
    expect(await page.product("MED-101")).toMatchObject({ sale_price_sub: 1800, sale_price_purchase: 18000, stock: 0 });
    const id = (await page.product("MED-100")).id;
    expect(await page.movements()).toEqual([
      { product_id: id, type: "Entrée", quantity: 450, reason: "Stock initial en unités de détail", reference: "MED-100" },
    ]);
    expect(await page.selectRows("SELECT * FROM categories WHERE name=$1", ["Anti-inflammatoire"])).toEqual([]);
  });

  it("refuses an existing code and stores nothing", async () => {
    const page = await freshCatalogue();
    const failure = await page.saveProduct(values(newForm({ code: "MED-001", stock: "5" })), null).catch((error: unknown) => error);
    expect(page.saveFailureText(failure)).toBe("Le code MED-001 existe déjà dans le catalogue.");
    expect(await page.selectRows("SELECT COUNT(*) AS n FROM products")).toEqual([{ n: 4 }]);
    expect(await page.movements()).toEqual([]);
  });

  it("rewrites an edited medicine and adjusts its stock by the difference", async () => {
    const page = await freshCatalogue();
    const stored = (await page.readActiveProducts()).find((row) => row.code === "MED-001");
    if (!stored) throw new Error("MED-001 manquant");
    await page.saveProduct(values({ ...formFromRow(stored), stock: "440", sale_price_sub: "", name: " Paracétamol " }), stored.id);
    await page.saveProduct(values({ ...formFromRow(stored), stock: "440", batch_number: "LOT-2" }), stored.id);

    expect(await page.product("MED-001")).toMatchObject({ stock: 440, name: "Paracétamol 500 mg", batch_number: "LOT-2", sale_price_sub: stored.sale_price_sub });
    const moves = await page.movements();
    expect(moves).toHaveLength(1);
    expect(moves[0]).toMatchObject({ product_id: stored.id, type: "Ajustement", quantity: -10, reason: "Modification de la fiche" });
    expect(String(moves[0].reference)).toMatch(/^MOD-/);
  });

  it("records one adjustment when the same edit is saved twice at once", async () => {
    const page = await freshCatalogue();
    const stored = (await page.readActiveProducts()).find((row) => row.code === "MED-001");
    if (!stored) throw new Error("MED-001 manquant");
    await page.saveProduct(values({ ...formFromRow(stored), stock: "440" }), stored.id);
    const edited = values({ ...formFromRow(stored), stock: "430" });

    const outcomes = await Promise.allSettled([page.saveProduct(edited, stored.id), page.saveProduct(edited, stored.id)]);

    expect(outcomes.filter(({ status }) => status === "fulfilled").length).toBeGreaterThan(0);
    for (const outcome of outcomes) {
      if (outcome.status === "rejected") {
        expect(outcome.reason).toBe("L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");
      }
    }
    expect(await page.product("MED-001")).toMatchObject({ stock: 430 });
    expect((await page.movements()).map(({ quantity }) => quantity)).toEqual([-10, -10]);
  });

  it("edits a medicine whose stored stock carries a binary remainder, and records a six-decimal change", async () => {
    const page = await freshCatalogue();
    const { writeOne } = await import("../db/access");
    await writeOne("UPDATE products SET stock=$1 WHERE code='MED-001'", [21 - 0.1 * 3 - 0.2 * 3 - 0.1]);
    const stored = (await page.readActiveProducts()).find((row) => row.code === "MED-001");
    if (!stored) throw new Error("MED-001 manquant");
    // The field shows it as the person would type it.
    expect(typedText(formFromRow(stored).stock)).toBe("20");
    await page.saveProduct(values({ ...formFromRow(stored), stock: "10" }), stored.id);
    expect(await page.product("MED-001")).toMatchObject({ stock: 10 });
    expect((await page.movements()).map(({ quantity }) => quantity)).toEqual([-10]);
  });

  it("fails the edit whose stock changed between its read and its write", async () => {
    const page = await freshCatalogue();
    const stored = await page.product("MED-001");
    const { editProductBatch } = await import("./productForm");
    const { writeBatch } = await import("../db/access");
    const batch = editProductBatch(values({ ...newForm({ code: "MED-001" }), stock: "430" }), Number(stored.id), 449);
    await expect(writeBatch(batch)).rejects.toBe("L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");
    expect(await page.product("MED-001")).toMatchObject({ stock: 450 });
    expect(await page.movements()).toEqual([]);
  });

  it("fails the edit of a medicine that no longer exists", async () => {
    const page = await freshCatalogue();
    const failure = await page.saveProduct(values(newForm({ code: "MED-900", stock: "3" })), 9999).catch((error: unknown) => error);
    expect(page.saveFailureText(failure)).toBe("Erreur : L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");
    expect(await page.movements()).toEqual([]);
  });

  it("removes a medicine from the list only: its row, its time and its code stay", async () => {
    const page = await freshCatalogue();
    const before = await page.product("MED-002");
    await page.removeProduct(Number(before.id));

    expect((await page.readActiveProducts()).map((row) => row.code)).toEqual(["MED-004", "MED-001", "MED-003"]);
    expect(await page.product("MED-002")).toEqual({ ...before, active: 0 });
    const failure = await page.saveProduct(values(newForm({ code: "MED-002" })), null).catch((error: unknown) => error);
    expect(page.saveFailureText(failure)).toBe("Le code MED-002 existe déjà dans le catalogue.");
  });
});

const templateResult = {
  stock: 450,
  sale_price: 200,
  sale_price_sub: 2000,
  sale_price_purchase: 20000,
  purchase_price: 8000,
  min_stock: 100,
  batch_number: "LOT-001",
  expiry_date: "2027-12-31",
  barcode: "",
  prescription_required: 0,
  active: 1,
};

// The app's own templates as a person fills them: the sample row's cells
// emptied, then a code, a name and a stock in purchase units.
const filledCells = new Map<string, string | number>([["Code", "MED-001"], ["Nom", "Paracétamol 500 mg"], ["Stock conditionnements", 4]]);

function filledExcelTemplate(): Uint8Array {
  const workbook = XLSX.read(excelTemplateBytes(), { type: "array" });
  const sheet = workbook.Sheets[workbook.SheetNames[0]];
  importTemplateRow.forEach(([header], c) => {
    const address = XLSX.utils.encode_cell({ r: 1, c });
    const value = filledCells.get(header);
    if (value === undefined) delete sheet[address];
    else sheet[address] = { t: typeof value === "number" ? "n" : "s", v: value };
  });
  const written: unknown = XLSX.write(workbook, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");
  return new Uint8Array(written);
}

function filledWordTemplate(): Uint8Array {
  const page = new DOMParser().parseFromString(wordTemplateHtml(), "text/html");
  const cells = page.querySelectorAll("tr")[1].querySelectorAll("td");
  importTemplateRow.forEach(([header], c) => {
    cells[c].textContent = String(filledCells.get(header) ?? "");
  });
  return new TextEncoder().encode(`<!DOCTYPE html>${page.documentElement.outerHTML}`);
}

const templates = [
  { name: "MODELE_IMPORT_MEDICAMENTS.xlsx", bytes: excelTemplateBytes, filled: filledExcelTemplate },
  { name: "MODELE_IMPORT_MEDICAMENTS_WORD.doc", bytes: wordTemplateBytes, filled: filledWordTemplate },
];

describe("the medicine import", () => {
  it.each(templates)("takes $name back unchanged as an update of MED-001, without movements", async ({ name, bytes }) => {
    const page = await freshCatalogue();
    await page.selectRows("SELECT 1");
    const before = await page.product("MED-001");
    await page.host.rawCall("execute_sqlite_transaction", {
      statements: [{ sql: "UPDATE products SET fractional_sale=1, supplier_id=5, active=0 WHERE code='MED-001'", params: [] }],
    });
    expect(await page.importFile(name, bytes())).toEqual({ added: 0, updated: 1, skipped: [] });
    expect(await page.product("MED-001")).toMatchObject({ ...templateResult, id: before.id, created_at: before.created_at, fractional_sale: 1, supplier_id: 5 });
    expect(await page.movements()).toEqual([]);
  });

  it.each(templates)("takes $name filled with a code, a name and a stock: the stock set, all else kept, one movement of the difference", async ({ name, filled }) => {
    const page = await freshCatalogue();
    const before = await page.product("MED-001");
    expect(before).toMatchObject({ sub_per_purchase: 10, detail_per_sub: 10, stock: 450 });

    expect(await page.importFile(name, filled())).toEqual({ added: 0, updated: 1, skipped: [] });

    expect(await page.product("MED-001")).toEqual({ ...before, stock: 400, updated_at: expect.any(String) });
    expect(await page.movements()).toEqual([
      { product_id: before.id, type: "Ajustement", quantity: -50, reason: "Import de médicaments", reference: expect.stringMatching(/^AJS-/) },
    ]);
  });

  it("adds, updates and skips the rows of a DOCX table, with their categories", async () => {
    const page = await freshCatalogue();
    const bytes = docxBytes([
      [
        ["Code", "Nom", "Catégorie", "Stock", "Code-barres"],
        ["MED-010", "Zinc", " Oligo-éléments ", "12", "3400"],
        ["med-010", "Zinc bis", "", "1", ""],
        ["MED-011", "", "", "", ""],
        ["med-001", "Paracétamol minuscule", "Antalgique", "3", ""],
        ["MED-003", "SRO", "", "", ""],
        ["MED-011", "Vitamine C", "Vitamines", "0,5", ""],
      ],
    ]);
    expect(await page.importFile("liste.docx", bytes)).toEqual({
      added: 3,
      updated: 1,
      skipped: [
        { line: 3, reason: "code med-010 déjà présent ligne 2" },
        { line: 4, reason: "nom manquant" },
      ],
    });
    expect(await page.product("MED-010")).toMatchObject({ name: "Zinc", category: "Oligo-éléments", stock: 12, barcode: "3400" });
    expect(await page.product("med-001")).toMatchObject({ name: "Paracétamol minuscule", stock: 3 });
    expect(await page.product("MED-011")).toMatchObject({ name: "Vitamine C", stock: 0.5 });
    // An update writes the filled cells and keeps what the blank ones leave.
    expect(await page.product("MED-003")).toMatchObject({ name: "SRO", stock: 60, category: "Premiers soins", purchase_unit: "Carton", sale_unit: "Sachet" });
    expect(await page.selectRows("SELECT name FROM categories WHERE name LIKE 'Oligo%'")).toEqual([{ name: "Oligo-éléments" }]);
  });

  it.each([
    { name: "an empty sheet", bytes: () => xlsxBytes({ Vide: [] }), message: "Le fichier est vide ou ne contient aucun tableau lisible." },
    {
      name: "a title above the headers",
      bytes: () => xlsxBytes({ F: [["Liste"], ["Code", "Nom"], ["MED-050", "Zinc"]] }),
      message: "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires.",
    },
  ])("fails for $name and writes nothing", async ({ bytes, message }) => {
    const page = await freshCatalogue();
    await expect(page.importFile("f.xlsx", bytes())).rejects.toThrow(message);
    expect(await page.selectRows("SELECT COUNT(*) AS n FROM products")).toEqual([{ n: 4 }]);
  });

  it("stores nothing of the file when a matched code changes before its batch", async () => {
    const page = await freshCatalogue();
    const real = page.host.bridge;
    globalThis.__ZANVEK__ = {
      invoke: async (command, args) => {
        if (command === "execute_sqlite_transaction" && JSON.stringify(args).includes("Nouvelle catégorie")) {
          await real.invoke("execute_sqlite_transaction", {
            statements: [{ sql: "UPDATE products SET code='MED-001-X' WHERE code='MED-001'", params: [] }],
          });
        }
        return real.invoke(command, args);
      },
    };
    const bytes = xlsxBytes({ F: [["Code", "Nom", "Catégorie"], ["MED-060", "Nouveau", "Nouvelle catégorie"], ["MED-001", "Para", ""]] });
    await expect(page.importFile("f.xlsx", bytes)).rejects.toBe(
      "L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.",
    );
    expect(await page.product("MED-060")).toBeUndefined();
    expect(await page.selectRows("SELECT * FROM categories WHERE name='Nouvelle catégorie'")).toEqual([]);
  });
});

describe("the CSV export", () => {
  it("writes every given medicine to the chosen path, and says nothing after a cancel", async () => {
    const page = await freshCatalogue();
    const path = join(page.folder, "stock_pharmacie.csv");
    const notify = vi.fn();
    const products = await page.readActiveProducts();

    page.host.scriptSave(path);
    await page.exportCatalogueCsv(products, notify);
    const lines = readFileSync(path, "utf8").split("\n");
    expect(lines).toHaveLength(5);
    expect(lines.map((line) => line.slice(0, 7))).toEqual(["\uFEFFCode;N", "MED-002", "MED-004", "MED-001", "MED-003"]);
    expect(lines[2]).toBe(
      "MED-004;Eau distillée 1 L;Eau distillée;Premiers soins;Liquide;1 L;Bouteille;Litre;ml;1;1000;2500;5;5000;5000;3500;3 Bouteille + 500 ml;500;LOT-EAU-01;2028-09-30",
    );

    rmSync(path);
    await page.exportCatalogueCsv(products, notify);
    expect(existsSync(path)).toBe(false);
    expect(notify.mock.calls).toEqual([["Export CSV terminé."]]);
  });

  it.each([
    { file: "stock_pharmacie.csv", save: "exportCatalogueCsv" },
    { file: "MODELE_IMPORT_MEDICAMENTS.xlsx", save: "downloadExcelTemplate" },
    { file: "MODELE_IMPORT_MEDICAMENTS_WORD.doc", save: "downloadWordTemplate" },
  ] as const)("says why, and not its success, when $file cannot be written", async ({ file, save }) => {
    const page = await freshCatalogue();
    const path = join(page.folder, "absent", file);
    const notify = vi.fn();

    page.host.scriptSave(path);
    if (save === "exportCatalogueCsv") await page.exportCatalogueCsv(await page.readActiveProducts(), notify);
    else await page[save](notify);
    expect(existsSync(path)).toBe(false);
    expect(notify.mock.calls).toEqual([[expect.stringMatching(/^Enregistrement du fichier impossible : .+/), "error"]]);
  });
});
