// A date typed as digits in the real window is the date stored: into an
// empty expiry field and over a filled one.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";

describe("a date field", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  const stored = (code: string, expected: string) =>
    eventually(
      () => query(database, `SELECT expiry_date FROM products WHERE code='${code}'`),
      (value) => value === expected,
    );

  // As a person does: a press on the field, then the keys one by one.
  async function typeDigits(field: ElementRef, digits: string) {
    await session.click(field);
    const keys = [...digits].flatMap((key) => [
      { type: "keyDown", value: key },
      { type: "keyUp", value: key },
    ]);
    await session.performActions([{ type: "key", id: "keyboard", actions: [...keys, { type: "keyDown", value: "\uE004" }, { type: "keyUp", value: "\uE004" }] }]);
  }

  const shown = (field: ElementRef) => session.execute<string>("return arguments[0].value;", [field]);

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
    query(database, "UPDATE products SET expiry_date='2026-12-27' WHERE code='MED-001'");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("takes 31122027 as 31/12/2027 over a filled expiry and in an empty one", async () => {
    await session.click(await session.button("Médicaments"));
    const edit = `//tr[.//b[normalize-space(.)="Paracétamol 500 mg"]]//button[@aria-label="Modifier le médicament"]`;
    await session.click(await session.waitForXPath(edit));
    const filled = await session.field("Date de péremption");
    expect(await shown(filled)).toBe("27/12/2026");
    await typeDigits(filled, "31122027");
    expect(await shown(filled)).toBe("31/12/2027");
    await session.click(await session.button("Enregistrer"));
    expect(await stored("MED-001", "2027-12-31")).toBe("2027-12-31");

    await session.click(await session.button("Nouveau médicament"));
    await session.type(await session.field("Code produit"), "MED-300");
    await session.type(await session.field("Nom commercial"), "Collyre");
    await session.type(await session.field("Prix d'achat"), "8 000");
    await session.type(await session.field("Prix vente / Comprimé"), "900");
    await session.type(await session.field("Stock actuel en"), "10");
    const empty = await session.field("Date de péremption");
    expect(await shown(empty)).toBe("");
    await typeDigits(empty, "31122027");
    expect(await shown(empty)).toBe("31/12/2027");
    await session.click(await session.button("Enregistrer"));
    expect(await stored("MED-300", "2027-12-31")).toBe("2027-12-31");
  });
});
