// A medicines file chosen on the medicines page of the real window: the
// workbook reader runs in its worker from the application's own origin, and a
// Windows-1252 file saved by LibreOffice keeps its "Œ", "’" and "€".
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";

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
  async function chooseFile(bytes: Buffer, name: string) {
    const input: ElementRef = await session.waitFor('input[type="file"][accept*=".xlsx"]');
    await session.execute(
      "const transfer = new DataTransfer();" +
        "transfer.items.add(new File([Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0))], arguments[2]));" +
        "arguments[0].files = transfer.files; arguments[0].dispatchEvent(new Event('change', { bubbles: true })); return null;",
      [input, bytes.toString("base64"), name],
    );
  }

  it("stores a Windows-1252 CSV letter for letter and counts the expiries kept as typed", async () => {
    await session.click(await session.button("Médicaments"));
    await chooseFile(readFileSync(join("ui", "catalogue", "fixtures", "produits-windows-1252.csv")), "produits.csv");
    await session.waitForText(
      "Import terminé : 3 ajouté(s), 0 mis à jour. Date de péremption non reconnue sur 2 ligne(s) : gardée telle quelle.",
      30_000,
    );
    expect(query(database, "SELECT name FROM products WHERE code LIKE 'MED-2%' ORDER BY code").split("\n")).toEqual([
      "Œstradiol gel 80 g",
      "Crème d’arnica 50 ml",
      "Sirop « enfant » 125 ml, 5 €",
    ]);
  });

  it("opens and saves unchanged a medicine imported with a price in cents, then takes its decimal-sale box", async () => {
    const csv = "Code;Nom;Unité détail;Conditionnement achat;Prix achat;Prix détail;Stock\nLIQ-1;Sirop 1 L;L;Bidon;6 840,50;1 425,75;12,5\n";
    await chooseFile(Buffer.from(csv), "bidons.csv");
    await session.waitForText("Import terminé : 1 ajouté(s), 0 mis à jour.", 30_000);
    const stored = () => query(database, "SELECT purchase_price, sale_price, stock, fractional_sale FROM products WHERE code='LIQ-1'");
    expect(stored()).toBe("6840.5|1425.75|12.5|0");

    // Each toast is let go first: it stands over the rows' buttons.
    const save = async () => {
      await eventually(() => session.findAll(".toast"), (toasts) => toasts.length === 0);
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
});
