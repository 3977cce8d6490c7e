// A medicines file chosen on the medicines page of the real window: the
// workbook and Word readers run in their worker from the application's own
// origin, a Windows-1252 file saved by LibreOffice keeps its "Œ", "’" and
// "€", a file past the bounds is refused, and a long reading is cancelled
// from the page.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { docxOfBody } from "../ui/files/testing/testFiles";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";

describe("importing a medicines file", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
  });

  afterAll(async () => {
    await session?.close();
  });

  // The file chooser is native: the file is handed to the input as a drop would.
  async function choose(name: string, bytes: Buffer): Promise<void> {
    const input = await session.waitFor('input[type="file"][accept*=".xlsx"]');
    await session.execute(
      "const transfer = new DataTransfer();" +
        "transfer.items.add(new File([Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0))], arguments[2]));" +
        "arguments[0].files = transfer.files; arguments[0].dispatchEvent(new Event('change', { bubbles: true })); return null;",
      [input, bytes.toString("base64"), name],
    );
  }

  it("stores a Windows-1252 CSV letter for letter and names the expiries it cannot read", async () => {
    await session.click(await session.button("Médicaments"));
    await choose("produits.csv", readFileSync(join("ui", "catalogue", "fixtures", "produits-windows-1252.csv")));
    // The two expiries that are no day ("31/12/27", "fin 2027") are named by line.
    await session.waitForText(
      "Import terminé : 1 ajouté(s), 0 mis à jour, 2 ignoré(s) : ligne 2 : « 31/12/27 » n’est pas une date lisible " +
        "(colonne « Date péremption ») ; ligne 4 : « fin 2027 » n’est pas une date lisible (colonne « Date péremption »).",
      30_000,
    );
    expect(query(database, "SELECT name FROM products WHERE code LIKE 'MED-2%' ORDER BY code").split("\n")).toEqual(["Crème d’arnica 50 ml"]);
  });

  it("opens and saves unchanged a medicine imported with a price in cents, then takes its decimal-sale box", async () => {
    const csv = "Code;Nom;Unité détail;Conditionnement achat;Prix achat;Prix détail;Stock\nLIQ-1;Sirop 1 L;L;Bidon;6 840,50;1 425,75;12,5\n";
    await choose("bidons.csv", Buffer.from(csv));
    await session.waitForText("Import terminé : 1 ajouté(s), 0 mis à jour.", 30_000);
    const stored = () => query(database, "SELECT purchase_price, sale_price, stock, fractional_sale FROM products WHERE code='LIQ-1'");
    expect(stored()).toBe("6840.5|1425.75|12.5|0");

    // Each toast is let go first: it stands over the rows' buttons. Counted in
    // the page: the driver's own search can meet a toast as it goes.
    const save = async () => {
      await eventually(() => session.execute<number>("return document.querySelectorAll('.toast').length;"), (toasts) => toasts === 0);
      await session.click(
        await session.waitForXPath('//tr[.//b = "Sirop 1 L"]//*[contains(@class, "row-actions")]//button[not(contains(@class, "red"))]'),
      );
      await session.waitForText("Modifier le médicament");
      return async () => {
        await session.click(await session.button("Enregistrer"));
        // Counted in the page: the driver's own search can meet the form as it goes.
        await eventually(() => session.execute<number>("return document.querySelectorAll('.modal form').length;"), (forms) => forms === 0);
      };
    };
    const saveUnchanged = await save();
    await saveUnchanged();
    expect(await session.findAll(".modal form")).toHaveLength(0);
    expect(stored()).toBe("6840.5|1425.75|12.5|0");

    const saveTicked = await save();
    await session.click(
      await session.findXPath('//label[contains(@class, "checkbox")][span = "Autoriser les quantités décimales (ex. 0,5 litre)"]/input'),
    );
    await saveTicked();
    expect(await session.findAll(".modal form")).toHaveLength(0);
    expect(stored()).toBe("6840.5|1425.75|12.5|1");
  });

  it("reads a Word table in its worker, a cell merged down read on each row it covers, a row left out named by its line in the table", async () => {
    const cell = (text: string, properties = "") =>
      `<w:tc>${properties && `<w:tcPr>${properties}</w:tcPr>`}<w:p><w:r><w:t>${text}</w:t></w:r></w:p></w:tc>`;
    const row = (...cells: string[]) => `<w:tr>${cells.join("")}</w:tr>`;
    const body =
      "<w:p><w:r><w:t>Liste</w:t></w:r></w:p><w:tbl>" +
      row(cell("Code"), cell("Nom"), cell("Catégorie")) +
      row(cell("W-1"), cell("Crème d’arnica"), cell("Premiers soins", '<w:vMerge w:val="restart"/>')) +
      row(cell("W-2"), cell("Œstradiol gel"), cell("", "<w:vMerge/>")) +
      row(cell("Code"), cell("Nom"), cell("Catégorie")) +
      row(cell("W-3"), cell(""), cell("Soins")) +
      "</w:tbl>";
    await choose("liste.docx", Buffer.from(docxOfBody(body)));
    await session.waitForText("Import terminé : 2 ajouté(s), 0 mis à jour, 1 ignoré(s) : ligne 5 : nom manquant.", 30_000);
    expect(query(database, "SELECT code || '|' || name || '|' || category FROM products WHERE code LIKE 'W-%' ORDER BY code").split("\n")).toEqual([
      "W-1|Crème d’arnica|Premiers soins",
      "W-2|Œstradiol gel|Premiers soins",
    ]);
  });

  it("refuses a file over the line bound at once, saying to split it, and stores nothing of it", async () => {
    const before = query(database, "SELECT count(*) FROM products");
    const lines = ["Code;Nom", ...Array.from({ length: 40_001 }, (_, i) => `T-${i};Trop ${i}`)];
    await choose("trop.csv", Buffer.from(lines.join("\n")));
    await session.waitForText(
      "Import impossible : Fichier trop long : un import accepte 40 000 lignes au plus. Découpez-le en plusieurs fichiers.",
      30_000,
    );
    expect(query(database, "SELECT count(*) FROM products")).toBe(before);
  });

  it("cancels the reading of a long Word list from the page and stores nothing of it", async () => {
    const before = query(database, "SELECT count(*) FROM products");
    const cell = (text: string) => `<w:tc><w:p><w:r><w:t>${text}</w:t></w:r></w:p></w:tc>`;
    const line = (i: number) => `<w:tr>${cell(`C-${i}`)}${cell(`Long ${i}`)}${Array.from({ length: 19 }, () => cell("1")).join("")}</w:tr>`;
    const head = `<w:tr>${cell("Code")}${cell("Nom")}${Array.from({ length: 19 }, (_, c) => cell(`Colonne ${c}`)).join("")}</w:tr>`;
    await choose("longue.docx", Buffer.from(docxOfBody(`<w:tbl>${head}${Array.from({ length: 40_000 }, (_, i) => line(i)).join("")}</w:tbl>`)));
    await session.click(await session.button("Annuler l’import"));
    await session.waitForText("Import annulé : rien n’a été enregistré.", 30_000);
    expect(query(database, "SELECT count(*) FROM products")).toBe(before);
  });
});
