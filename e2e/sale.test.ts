// The road of one sale in the real window: a seller picks a medicine, cashes
// it in, the receipt goes where the save dialog says, and the database holds
// the sale with its stock decrement.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog } from "./x11";

describe("a sale at the counter", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const receipt = join(home, "recus", "vente.pdf");
  let session: Session;

  beforeAll(async () => {
    mkdirSync(join(home, "recus"));
    session = await startSignedIn(env, "seller");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("records the sale, lowers the stock and saves the receipt", async () => {
    const stockBefore = Number(query(database, "SELECT stock FROM products WHERE code = 'MED-001'"));
    await session.click(await session.button("Vente flash"));
    const format = await session.waitForXPath(
      `//div[contains(@class, "product-tile")][b = "Paracétamol 500 mg"]//div[@class = "quick-formats"]/button[1]`,
    );
    await session.clickSeen(format);
    await session.waitFor(".cart-item");
    await session.saveScreenshot("sale-1440x900.png");
    expect(await session.text(await session.find(".header-user b"))).toBe("Mialy Randria");
    await session.click(await session.find(".checkout-btn"));

    expect(await answerDialog("MESSAGE IMPORTANT - Enregistrer le PDF", receipt)).toBe(true);
    expect(await eventually(() => existsSync(receipt), (found) => found)).toBe(true);
    const text = await eventually(
      () => execFileSync("pdftotext", ["-layout", receipt, "-"], { encoding: "utf8" }),
      (content) => content.includes("Paracétamol 500 mg"),
    );
    expect(text).toContain("Paracétamol 500 mg");

    expect(query(database, "SELECT count(*) FROM sales")).toBe("1");
    expect(query(database, "SELECT count(*) FROM sale_items")).toBe("1");
    const sold = Number(query(database, "SELECT base_quantity FROM sale_items"));
    expect(sold).toBeGreaterThan(0);
    expect(Number(query(database, "SELECT stock FROM products WHERE code = 'MED-001'"))).toBe(stockBefore - sold);
    expect(query(database, "SELECT count(*) FROM stock_movements WHERE product_id = (SELECT id FROM products WHERE code = 'MED-001')")).not.toBe("0");
  });
});
