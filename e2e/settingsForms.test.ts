// The settings form in the real window stores once however hurried the
// person: two real clicks 50 ms apart, or two submits in the same task.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { holdWriteLock } from "./writeLock";

describe("the settings form", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  // A save rewrites every key: each one that runs leaves one line here.
  const saves = () => Number(query(database, "SELECT count(*) FROM e2e_saves"));
  const settle = () => new Promise((wait) => setTimeout(wait, 1500));

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
    query(
      database,
      "CREATE TABLE e2e_saves(name TEXT); CREATE TRIGGER e2e_count AFTER UPDATE ON settings WHEN NEW.key = 'pharmacy_name' BEGIN INSERT INTO e2e_saves VALUES (NEW.value); END;",
    );
    await session.click(await session.button("Configuration"));
  });

  afterAll(async () => {
    await session?.close();
  });

  it("stores one save for two real clicks 50 ms apart, and for two submits in one task", async () => {
    const cases: [string, () => Promise<void>][] = [
      ["Pharmacie du Lac", async () => session.clickTwice(await session.button("Enregistrer les informations"), 50)],
      ["Pharmacie de la Gare", async () => session.submitTwiceInOneTask(await session.find(".settings-grid form"))],
    ];
    for (const [name, submitTwice] of cases) {
      const before = saves();
      await session.typeOver(await session.field("Nom de la pharmacie"), name);
      const lock = await holdWriteLock(database, 2);
      await submitTwice();
      await lock.released;
      await eventually(saves, (n) => n > before);
      await settle();
      expect(saves(), name).toBe(before + 1);
      expect(query(database, "SELECT value FROM settings WHERE key = 'pharmacy_name'")).toBe(name);
    }
  });
});
