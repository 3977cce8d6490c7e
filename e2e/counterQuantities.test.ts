// What the counter shows is what it stores, in the real window with real key
// events: a quantity typed beyond the stock, and half or one and a half
// bottle of a medicine sold whole, each checked out straight from its field,
// store nothing and say why beside the field and under the checkout button;
// two bottles are stored exactly as shown.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, sampleFormats, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog } from "./x11";

const receiptDialog = "MESSAGE IMPORTANT - Enregistrer le PDF";
const search = ".product-picker .search input";
const syrup = "Sirop toux 100 ml";
const quantityLabel = `Quantité ${syrup}`;

describe("a quantity typed at the counter", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const receipts = join(home, "recus");
  let session: Session;

  const saleCount = () => Number(query(database, "SELECT count(*) FROM sales"));
  const shownText = (css: string) =>
    session.execute<string>(`return document.querySelector(${JSON.stringify(css)})?.textContent ?? "";`);
  const totalDue = () => shownText(".totals .grand b");
  const lineTotal = () => shownText(".cart-item strong");
  const fieldMessage = () => shownText(".cart-item .field-error");
  const checkoutMessage = () => shownText(".checkout-problem");

  async function addLine(name: string, format: string) {
    await session.typeOver(await session.find(search), name);
    await session.clickSeen(
      await session.waitForXPath(`//div[contains(@class, "product-tile")][b = "${name}"]//button[span = "+ ${format}"]`),
    );
  }

  async function syrupLine() {
    await addLine(syrup, "Flacon");
    return session.field(quantityLabel);
  }

  // The click lands on the checkout button while the quantity field still has the focus.
  async function checkoutFromField(quantity: Awaited<ReturnType<Session["field"]>>) {
    expect(await session.execute<boolean>("return document.activeElement === arguments[0];", [quantity])).toBe(true);
    await session.click(await session.find(".checkout-btn"));
  }

  beforeAll(async () => {
    mkdirSync(receipts);
    session = await startSignedIn(env, "manager");
    query(
      database,
      "INSERT INTO products(code,name,unit,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,sale_price,stock) " +
        `VALUES ('SIR-12','${syrup}','Flacon','Carton','','Flacon',1,24,500,12)`,
    );
    await session.click(await session.button("Vente flash"));
    await session.waitFor(".product-tile");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("beyond the stock: counted as typed, said beside the field, never changed, and nothing stored", async () => {
    const before = saleCount();
    const quantity = await syrupLine();
    await session.typeOver(quantity, "13");
    expect(await eventually(totalDue, (shown) => shown === "6.500 Ar")).toBe("6.500 Ar");
    expect(await lineTotal()).toBe("6.500 Ar");
    expect(await fieldMessage()).toBe("Stock disponible : 12 Flacon");

    await checkoutFromField(quantity);
    expect(await eventually(checkoutMessage, (shown) => shown !== "")).toBe(
      `Quantité à corriger : ${syrup} — Stock disponible : 12 Flacon`,
    );
    await new Promise((wait) => setTimeout(wait, 1500));
    expect(saleCount()).toBe(before);
    expect(await session.execute<string>("return arguments[0].value;", [quantity])).toBe("13");
    expect(await fieldMessage()).toBe("Stock disponible : 12 Flacon");
    expect(await totalDue()).toBe("6.500 Ar");

    // Tab leaves the field as typed: the person decides.
    await session.typeOver(quantity, "15\uE004");
    expect(await session.execute<string>("return arguments[0].value;", [quantity])).toBe("15");
    expect(await fieldMessage()).toBe("Stock disponible : 12 Flacon");
    await session.click(await session.button("Vider"));
  });

  it.each([
    ["0,5", "250 Ar", "au moins 1"],
    ["1,5", "750 Ar", "nombre entier attendu"],
  ])("%s bottle of a medicine sold whole: refused beside the field and the button, nothing stored", async (typed, shown, rule) => {
    const before = saleCount();
    const quantity = await syrupLine();
    await session.typeOver(quantity, typed);
    expect(await eventually(totalDue, (total) => total === shown)).toBe(shown);
    expect(await fieldMessage()).toBe(rule);

    await checkoutFromField(quantity);
    expect(await eventually(checkoutMessage, (message) => message !== "")).toBe(`Quantité à corriger : ${syrup} — ${rule}`);
    await new Promise((wait) => setTimeout(wait, 1500));
    expect(saleCount()).toBe(before);
    expect(await session.execute<string>("return arguments[0].value;", [quantity])).toBe(typed);
    expect(await fieldMessage()).toBe(rule);
    await session.click(await session.button("Vider"));
  });

  it("brings a line in error out of sight back into view at the checkout click", async () => {
    const before = saleCount();
    await session.typeOver(await syrupLine(), "13");
    for (const [name, format] of sampleFormats) {
      await addLine(name, format);
    }
    const syrupInView = () =>
      session.execute<boolean>(`
        const list = document.querySelector(".cart-items").getBoundingClientRect();
        const row = document.querySelector(".cart-item").getBoundingClientRect();
        return row.top >= list.top && row.bottom <= list.bottom && row.top >= 0 && row.bottom <= window.innerHeight;`);
    await session.execute(`const list = document.querySelector(".cart-items"); list.scrollTop = list.scrollHeight; return null;`);
    expect(await syrupInView()).toBe(false);

    await session.click(await session.find(".checkout-btn"));
    expect(await eventually(checkoutMessage, (shown) => shown !== "")).toBe(
      `Quantité à corriger : ${syrup} — Stock disponible : 12 Flacon`,
    );
    expect(await syrupInView()).toBe(true);
    expect(saleCount()).toBe(before);
    await session.click(await session.button("Vider"));
  });

  it("two bottles: stored exactly as shown at the click", async () => {
    const before = saleCount();
    const quantity = await syrupLine();
    await session.typeOver(quantity, "2");
    expect(await eventually(totalDue, (shown) => shown === "1.000 Ar")).toBe("1.000 Ar");
    expect(await lineTotal()).toBe("1.000 Ar");
    expect(await fieldMessage()).toBe("");

    await checkoutFromField(quantity);
    expect(await answerDialog(receiptDialog, join(receipts, "recu-2-flacons.pdf"))).toBe(true);
    await eventually(saleCount, (count) => count === before + 1);
    expect(query(database, "SELECT quantity, sale_unit, base_quantity, unit_price, total FROM sale_items ORDER BY id DESC LIMIT 1")).toBe(
      "2.0|Flacon|2.0|500.0|1000.0",
    );
    expect(query(database, "SELECT subtotal, total, paid, status FROM sales ORDER BY id DESC LIMIT 1")).toBe(
      "1000.0|1000.0|1000.0|Payée",
    );
    expect(query(database, "SELECT stock FROM products WHERE code = 'SIR-12'")).toBe("10.0");
  });
});
