// A long document in the real window: the complete stock state of a few
// thousand medicines is drawn away from the page, which keeps answering and
// shows its progress, and reaches the file whole through the save dialog.
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog } from "./x11";

const medicines = 3_000;

describe("the complete stock state", () => {
  const { home, env } = isolatedHome();
  const folder = join(home, "documents");
  const file = join(folder, "stock.pdf");
  let session: Session;

  beforeAll(async () => {
    mkdirSync(folder);
    session = await startSignedIn(env, "manager");
    query(
      databaseIn(home),
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${medicines})
       INSERT INTO products(code, name, category, sale_unit, stock, purchase_price, sale_price)
       SELECT printf('LONG-%05d', i), printf('Médicament long %05d', i), 'Essai', 'Comprimé', i, 1000, 50 FROM n`,
    );
  });

  afterAll(async () => {
    await session?.close();
  });

  it("is drawn while the page answers, then written whole where the dialog says", async () => {
    await session.click(await session.waitForXPath(`//nav//button[contains(., "Rapport & PDF")]`));
    const button = await session.waitForXPath(`//div[@class = "report-actions"]/button[contains(., "État complet du stock")]`, 60_000);
    const probe = session.executeAsync<number[]>(
      `const [button] = args;
      button.click();
      // The page's answer while the document is drawn: gaps between timer ticks.
      const gaps = [];
      let last = performance.now();
      while (gaps.length < 40) {
        await new Promise((done) => setTimeout(done, 50));
        const now = performance.now();
        gaps.push(now - last);
        last = now;
      }
      return [Math.max(...gaps), button.disabled ? 1 : 0, button.textContent.includes("PDF en préparation") ? 1 : 0];`,
      [button],
    );
    const [longestGap, stillBusy, showsWork] = await probe;
    expect(stillBusy).toBe(1);
    expect(showsWork).toBe(1);
    expect(longestGap).toBeLessThan(1000);

    expect(await answerDialog("MESSAGE IMPORTANT - Enregistrer le PDF", file)).toBe(true);
    const text = await eventually(
      () => {
        try {
          return execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
        } catch {
          return "";
        }
      },
      (content) => content.includes("produit(s)"),
    );
    expect(text).toContain("LONG-00001");
    expect(text).toContain(`LONG-0${medicines}`);
    expect(text).toContain(`${query(databaseIn(home), "SELECT count(*) FROM products WHERE active = 1")} produit(s)`);
    const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [file], { encoding: "utf8" }))?.[1]);
    expect(pages).toBeGreaterThan(100);
    expect(readFileSync(file, "latin1")).toContain("/FlateDecode");
    // Nothing but the document in its folder: no part of a write left behind.
    expect(readdirSync(folder)).toEqual(["stock.pdf"]);
  });
});
