// The counter as a seller types at it, in the real window with real key
// events: amounts written the French way, a litre sold by the half, a wrong
// amount refused beside its field, and the checkout kept in view in the
// smallest window.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, sampleFormats, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog, findWindow } from "./x11";

const receiptDialog = "MESSAGE IMPORTANT - Enregistrer le PDF";
const search = ".product-picker .search input";

describe("typing at the counter", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const receipts = join(home, "recus");
  let session: Session;
  let receiptCount = 0;

  const saleCount = () => Number(query(database, "SELECT count(*) FROM sales"));
  const focusIsOnSearch = () =>
    session.execute<boolean>(`return document.activeElement === document.querySelector(${JSON.stringify(search)});`);

  async function pick(productName: string, format: string) {
    await session.typeOver(await session.find(search), productName);
    const button = await session.waitForXPath(
      `//div[contains(@class, "product-tile")][b = "${productName}"]//button[span = "+ ${format}"]`,
    );
    await session.clickSeen(button);
  }

  async function choose(label: string, option: string) {
    await session.click(await session.findXPath(`//label[span[starts-with(normalize-space(.), "${label}")]]//option[normalize-space(.) = "${option}"]`));
  }

  async function checkoutAndSaveReceipt() {
    receiptCount += 1;
    await session.click(await session.find(".checkout-btn"));
    expect(await answerDialog(receiptDialog, join(receipts, `recu-${receiptCount}.pdf`))).toBe(true);
  }

  beforeAll(async () => {
    mkdirSync(receipts);
    session = await startSignedIn(env, "manager");
    query(database, "INSERT INTO customers(name, phone) VALUES ('Rasoa Andria', '034 00 000 00')");
    await session.click(await session.button("Vente flash"));
    await session.waitFor(".product-tile");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("has the search box focused on opening and after every pick, refused or not", async () => {
    expect(await focusIsOnSearch()).toBe(true);
    await pick("Amoxicilline 500 mg", "Boîte");
    expect(await focusIsOnSearch()).toBe(true);
    // 180 capsules in stock, 6 boxes: a seventh is refused, and the box still gets the focus.
    for (let box = 0; box < 6; box++) await pick("Amoxicilline 500 mg", "Boîte");
    await session.waitForText("Stock insuffisant : 6 Boîte disponible.");
    expect(await focusIsOnSearch()).toBe(true);
    await session.click(await session.button("Vider"));
  });

  it("sells 0,5 Litre typed as such: 500 ml at 2.500 Ar", async () => {
    const before = saleCount();
    await pick("Eau distillée 1 L", "Litre");
    const quantity = await session.field("Quantité Eau distillée 1 L");
    await session.typeOver(quantity, "0,5");
    // Nothing is rewritten while the person types.
    expect(await session.execute<string>("return arguments[0].value;", [quantity])).toBe("0,5");
    await session.type(quantity, "\uE007");
    expect(await session.execute<string>("return arguments[0].value;", [quantity])).toBe("0,5");
    await session.waitForText("2.500 Ar");
    await checkoutAndSaveReceipt();

    await eventually(saleCount, (count) => count === before + 1);
    expect(query(database, "SELECT quantity, sale_unit, base_quantity, unit_price, total FROM sale_items ORDER BY id DESC LIMIT 1")).toBe(
      "0.5|Litre|500.0|5000.0|2500.0",
    );
    expect(query(database, "SELECT total, paid, status FROM sales ORDER BY id DESC LIMIT 1")).toBe("2500.0|2500.0|Payée");
    expect(query(database, "SELECT stock FROM products WHERE code = 'MED-004'")).toBe("3000.0");
  });

  it("stores a credit sale with a deposit typed “5 000” as paid 5000, the rest owed", async () => {
    const before = saleCount();
    await session.click(await session.button("Vente flash"));
    await session.waitFor(".product-tile");
    await pick("Paracétamol 500 mg", "Boîte");
    await choose("Client", "Rasoa Andria");
    await choose("Mode de paiement", "Crédit (dette)");
    await session.typeOver(await session.field("Acompte reçu (Ar)"), "5 000");
    await session.waitForText("11.000 Ar");
    await checkoutAndSaveReceipt();

    await eventually(saleCount, (count) => count === before + 1);
    expect(query(database, "SELECT total, paid, total - paid, status, payment_method FROM sales ORDER BY id DESC LIMIT 1")).toBe(
      "16000.0|5000.0|11000.0|Crédit|Crédit (dette)",
    );
  });

  it("refuses “abc” as the amount received beside the field and stores nothing", async () => {
    const before = saleCount();
    await pick("SRO sachet", "Sachet");
    await session.typeOver(await session.field("Montant reçu (Ar)"), "abc");
    await session.click(await session.find(".checkout-btn"));
    await session.waitForText("Montant reçu (Ar) : nombre illisible (ex. 5 000 ou 12,5)");
    await new Promise((wait) => setTimeout(wait, 1500));
    expect(saleCount()).toBe(before);
    expect(await session.findAll(".toast")).toHaveLength(0);
    expect(await session.findAll(".cart-item")).toHaveLength(1);
    await session.typeOver(await session.field("Montant reçu (Ar)"), "\uE003");
    await session.click(await session.button("Vider"));
  });

  it("keeps the totals and the checkout button in view at 1050 × 700 with many lines", async () => {
    execFileSync("xdotool", ["windowsize", findWindow("ZANVEK OFFLINE"), "1050", "700"]);
    await eventually(() => session.execute<number>("return window.innerWidth;"), (width) => width <= 1050);
    for (const [name, format] of sampleFormats) {
      await pick(name, format);
    }
    await session.execute("window.scrollTo(0, document.body.scrollHeight); return null;");
    await session.saveScreenshot("sales-1050x700.png");
    const layout = await session.execute<{ button: number; totals: number; height: number; receiptFits: boolean }>(`
      const select = [...document.querySelectorAll(".checkout select")].at(-1);
      const probe = document.createElement("span");
      probe.style.font = getComputedStyle(select).font;
      probe.style.position = "absolute";
      probe.textContent = "Petit ticket thermique 58 mm";
      document.body.append(probe);
      const needed = probe.getBoundingClientRect().width;
      probe.remove();
      return {
        button: document.querySelector(".checkout-btn").getBoundingClientRect().bottom,
        totals: document.querySelector(".totals").getBoundingClientRect().bottom,
        height: window.innerHeight,
        receiptFits: select.clientWidth >= needed + 20,
      };`);
    expect(layout.button).toBeLessThanOrEqual(layout.height);
    expect(layout.totals).toBeLessThanOrEqual(layout.height);
    expect(layout.receiptFits).toBe(true);
  });
});
