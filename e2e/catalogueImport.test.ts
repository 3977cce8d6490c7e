// A medicines file chosen on the medicines page of the real window: the
// workbook reader runs in its worker from the application's own origin, and a
// Windows-1252 file saved by LibreOffice keeps its "Œ", "’" and "€".
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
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

  it("stores a Windows-1252 CSV letter for letter and counts the expiries kept as typed", async () => {
    await session.click(await session.button("Médicaments"));
    const input = await session.waitFor('input[type="file"][accept*=".xlsx"]');
    const bytes = readFileSync(join("ui", "catalogue", "fixtures", "produits-windows-1252.csv"));
    // The file chooser is native: the file is handed to the input as a drop would.
    await session.execute(
      "const transfer = new DataTransfer();" +
        "transfer.items.add(new File([Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0))], 'produits.csv'));" +
        "arguments[0].files = transfer.files; arguments[0].dispatchEvent(new Event('change', { bubbles: true })); return null;",
      [input, bytes.toString("base64")],
    );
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
});
