// The forms take what the app itself prints, typed key by key in the real
// window: money with its thousands point, a date as digits, and a report
// whose start is left empty.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, settledQuery, startSignedIn } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";

describe("forms in the app's own notation", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  const settled = (sql: string, expected: string) => settledQuery(database, sql, expected);

  const shown = (css: string) => session.execute<string>("return document.querySelector(arguments[0])?.textContent ?? '';", [css]);

  // As a person does: a press on the field, the keys one by one, then Tab.
  async function typeKeys(field: ElementRef, keys: string[]) {
    await session.click(field);
    const strokes = [...keys, "\uE004"].flatMap((key) => [
      { type: "keyDown", value: key },
      { type: "keyUp", value: key },
    ]);
    await session.performActions([{ type: "key", id: "keyboard", actions: strokes }]);
  }

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
    query(
      database,
      "INSERT INTO suppliers(name) VALUES ('Grossiste Point');" +
        "INSERT INTO sales(reference,date,total,paid) VALUES ('VTE-ANCIENNE','2001-02-03',999,999);",
    );
  });

  afterAll(async () => {
    await session?.close();
  });

  it("takes a supply price typed 3.900 as 3 900 Ar", async () => {
    await session.click(await session.button("Approvisionnement"));
    await session.click(await session.button("Nouvel approvisionnement"));
    await session.choose(await session.field("Fournisseur", "select"), query(database, "SELECT id FROM suppliers WHERE name='Grossiste Point'"));
    const medicine = await session.find('.purchase-line input[role="combobox"]');
    await session.type(medicine, "Paracé");
    await session.waitFor('.medicine-options [role="option"]');
    await session.type(medicine, "\uE007");
    await session.typeOver(await session.field("Quantité"), "2");
    await session.typeOver(await session.field("Prix / "), "3.900");
    expect(await shown(".purchase-total")).toBe("Total de l'achat7.800 Ar");
    await session.saveScreenshot("supply-price-with-point.png");
    await session.click(await session.button("Enregistrer et convertir le stock"));
    expect(await settled("SELECT quantity, unit_price FROM purchase_items", "2.0|3900.0")).toBe("2.0|3900.0");
    expect(query(database, "SELECT total FROM purchases")).toBe("7800.0");
  });

  it("takes an expense typed 12.000 as 12 000 Ar", async () => {
    await session.click(await session.button("Dette & comptabilité"));
    await session.click(await session.waitForXPath(`//div[@class="tabs"]/button[contains(normalize-space(.), "Dépenses")]`));
    await session.click(await session.button("Nouvelle dépense"));
    await session.type(await session.field("Libellé"), "Électricité");
    await session.type(await session.field("Montant (Ar)"), "12.000");
    await session.click(await session.button("Enregistrer"));
    expect(await settled("SELECT label, amount FROM expenses", "Électricité|12000.0")).toBe("Électricité|12000.0");
  });

  it("stores a settings date typed 15032024 as 15/03/2024", async () => {
    await session.click(await session.button("Configuration"));
    const nifDate = await session.field("Date du NIF");
    await typeKeys(nifDate, [..."15032024"]);
    expect(await session.execute<string>("return arguments[0].value;", [nifDate])).toBe("15/03/2024");
    await session.click(await session.button("Enregistrer les informations"));
    await session.waitForText("Configuration enregistrée dans SQLite.");
    expect(await settled("SELECT value FROM settings WHERE key='nif_date'", "2024-03-15")).toBe("2024-03-15");
  });

  it("reports from the first record when « Du » is left empty", async () => {
    await session.click(await session.button("Rapport & PDF"));
    await session.waitFor(".kpi-card");
    const revenue = () => shown(".kpi-card:first-child");
    expect(await revenue()).not.toContain("999 Ar");
    // A press selects the field's whole date; Backspace leaves it empty.
    await typeKeys(await session.field("Du"), ["\uE003"]);
    expect(await session.execute<string>("return arguments[0].value;", [await session.field("Du")])).toBe("");
    await session.click(await session.button("Actualiser"));
    const figures = await eventually(revenue, (text) => text.includes("1 vente(s)"));
    expect(figures).toContain("999 Ar");
    expect(await shown(".field-error")).toBe("");
    await session.saveScreenshot("report-since-first-record.png");
  });
});
