// A pharmacy whose database file is damaged, in the real window: it still
// starts and says so, on the login screen and in the frame, in one short line
// that covers nothing, with the way to the restore.
import { describe, expect, it } from "vitest";
import { damagedPage, damagedWindow, pointerClick, scribble, warningStart } from "./damagedPharmacy";
import { accountOf, firstLogin, query } from "./pharmacy";

describe("a database with a damaged page", () => {
  // The expenses table's page damaged on disk: nothing that the start reads.
  const damaged = damagedWindow(["expenses"], damagedPage("expenses"));

  const warningText = async () => {
    const session = damaged.session();
    return session.text(await session.waitFor(".damage-warning p", 30_000));
  };

  it("warns on the login screen", async () => {
    const session = damaged.session();
    await session.waitForText("Connexion", 30_000);
    expect(await warningText()).toContain(warningStart);
    await session.saveScreenshot("damaged-login.png");
  });

  it("keeps the warning in the frame, whose header no longer says the base works", async () => {
    const session = damaged.session();
    await firstLogin(session, accountOf("manager"));
    expect(await warningText()).toContain(warningStart);
    expect(await session.text(await session.find(".header-status"))).toBe("Base locale endommagée");
    await session.saveScreenshot("damaged-frame.png");
  });
});

describe("scattered damage", () => {
  // 700 random bytes at three places: a table of 4,000 rows, another table
  // and an index. SQLite's first finding then runs to thousands of characters.
  const damaged = damagedWindow(["expenses", "sales", "idx_products_expiry"], (database, roots) => {
    query(
      database,
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) " +
        "INSERT INTO expenses (date, category, label, amount) SELECT '2025-03-01', 'Loyer', 'Ligne ' || i, i FROM n",
    );
    for (const [name, offset] of [["expenses", 3300], ["sales", 1200], ["idx_products_expiry", 2000]] as const) {
      scribble(database, roots[name], offset, 700);
    }
  });

  it("leaves every field and button of the login reachable, its detail shown or not", async () => {
    const session = damaged.session();
    await session.waitForText("Connexion", 30_000);
    await session.waitFor(".damage-warning", 30_000);
    for (const detailShown of [false, true]) {
      if (detailShown) await pointerClick(session, await session.button("Voir le détail"));
      for (const control of [
        ".auth-card input[autocomplete='username']",
        ".password-field input",
        ".password-field button",
        ".auth-submit",
        ".forgot-link",
      ]) {
        const element = await session.find(control);
        const hit = await session.execute<boolean>(
          `arguments[0].scrollIntoView({ block: 'center' });
           const box = arguments[0].getBoundingClientRect();
           const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
           return top !== null && arguments[0].contains(top);`,
          [element],
        );
        expect(hit, `${control}, detail shown: ${detailShown}`).toBe(true);
      }
      for (const field of [".auth-card input[autocomplete='username']", ".password-field input"]) {
        const element = await session.find(field);
        await pointerClick(session, element);
        expect(await session.execute<boolean>("return document.activeElement === arguments[0];", [element])).toBe(true);
      }
    }
    expect((await session.text(await session.find(".damage-detail"))).length).toBeGreaterThan(4000);
    await session.saveScreenshot("damaged-scattered-login.png");
  });
});

describe("a damaged settings page", () => {
  const damaged = damagedWindow(["settings"], damagedPage("settings"));

  it("stops the start on a first screen that says so and offers the restore", async () => {
    const session = damaged.session();
    const warning = await session.waitFor(".damaged-card .damage-warning p", 30_000);
    expect(await session.text(warning)).toContain(warningStart);
    expect(await session.findAll(".damaged-card .damage-action button")).toHaveLength(1);
  });
});
