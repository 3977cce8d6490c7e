// Each writing form of the counter, the supplies and the partners stores one
// record, however hurried the person: two real clicks 50 ms apart, or two
// submits in the same task.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";
import { answerDialog } from "./x11";

describe("one record per hurried submit", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const receipts = join(home, "recus");
  let session: Session;

  const count = (sql: string) => Number(query(database, sql));
  // Lets any second write that slipped through reach the database first.
  const settle = () => new Promise((wait) => setTimeout(wait, 1500));

  async function choose(label: string, option: string) {
    await session.click(await session.findXPath(`//label[span[starts-with(normalize-space(.), "${label}")]]//option[normalize-space(.) = "${option}"]`));
  }

  beforeAll(async () => {
    mkdirSync(receipts);
    session = await startSignedIn(env, "manager");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("the partner form: one customer each time, and a name of spaces refused at the field", async () => {
    await session.click(await session.button("Clients & fournisseurs"));
    const cases: [string, (submit: ElementRef) => Promise<void>][] = [
      ["Client Double Clic", (submit) => session.clickTwice(submit, 50)],
      ["Client Double Envoi", async () => session.submitTwiceInOneTask(await session.find(".modal form"))],
    ];
    for (const [name, submitTwice] of cases) {
      await session.click(await session.button("Nouveau client"));
      await session.typeOver(await session.field("Nom complet / Raison sociale"), name);
      await submitTwice(await session.button("Enregistrer"));
      await eventually(() => count(`SELECT count(*) FROM customers WHERE name = '${name}'`), (n) => n > 0);
      await settle();
      expect(count(`SELECT count(*) FROM customers WHERE name = '${name}'`), name).toBe(1);
    }

    const before = count("SELECT count(*) FROM customers");
    await session.click(await session.button("Nouveau client"));
    await session.typeOver(await session.field("Nom complet / Raison sociale"), "   ");
    await session.click(await session.button("Enregistrer"));
    await session.waitForText("Nom complet / Raison sociale : valeur obligatoire");
    await session.saveScreenshot("partner-blank-name.png");
    await settle();
    expect(count("SELECT count(*) FROM customers")).toBe(before);
    await session.click(await session.button("Annuler"));

    await session.click(await session.findXPath(`//div[@class = "tabs"]/button[contains(., "Fournisseurs")]`));
    await session.click(await session.button("Nouveau fournisseur"));
    await session.typeOver(await session.field("Nom complet / Raison sociale"), "Grossiste Pressé");
    await session.click(await session.button("Enregistrer"));
    await eventually(() => count("SELECT count(*) FROM suppliers WHERE name = 'Grossiste Pressé'"), (n) => n === 1);
  });

  it("the supply form: one supply and one stock raise each time", async () => {
    await session.click(await session.button("Approvisionnement"));
    const stock = () => Number(query(database, "SELECT stock FROM products WHERE code = 'MED-001'"));
    const cases: [string, (submit: ElementRef) => Promise<void>][] = [
      ["two clicks", (submit) => session.clickTwice(submit, 50)],
      ["two submits", async () => session.submitTwiceInOneTask(await session.find(".modal form"))],
    ];
    for (const [caseName, submitTwice] of cases) {
      const supplies = count("SELECT count(*) FROM purchases");
      const before = stock();
      await session.click(await session.button("Nouvel approvisionnement"));
      await choose("Fournisseur", "Grossiste Pressé");
      const medicine = await session.find('.purchase-line input[role="combobox"]');
      await session.type(medicine, "Paracé");
      await session.waitFor('.medicine-options [role="option"]');
      await session.type(medicine, "\uE007");
      await session.typeOver(await session.field("Quantité"), "2");
      await session.saveScreenshot("supply-form.png");
      await submitTwice(await session.button("Enregistrer et convertir le stock"));
      await eventually(() => count("SELECT count(*) FROM purchases"), (n) => n > supplies);
      await settle();
      expect(count("SELECT count(*) FROM purchases"), caseName).toBe(supplies + 1);
      // Two boxes of 10 blisters of 10 tablets.
      expect(stock(), caseName).toBe(before + 200);
    }
  });

  it("the checkout: one sale each time", async () => {
    await session.click(await session.button("Vente flash"));
    const cases: [string, () => Promise<void>][] = [
      ["two clicks", async () => session.clickTwice(await session.find(".checkout-btn"), 50)],
      ["two submits", async () => session.submitTwiceInOneTask(await session.find("form.cart-panel"))],
    ];
    for (const [index, [caseName, submitTwice]] of cases.entries()) {
      const sales = count("SELECT count(*) FROM sales");
      await session.typeOver(await session.find(".product-picker .search input"), "SRO sachet");
      await session.clickSeen(await session.waitForXPath(`//div[contains(@class, "product-tile")][b = "SRO sachet"]//button[span = "+ Sachet"]`));
      await submitTwice();
      expect(await answerDialog("MESSAGE IMPORTANT - Enregistrer le PDF", join(receipts, `recu-${index}.pdf`))).toBe(true);
      await eventually(() => count("SELECT count(*) FROM sales"), (n) => n > sales);
      await settle();
      expect(count("SELECT count(*) FROM sales"), caseName).toBe(sales + 1);
    }
  });
});
