// The settings form in the real window stores once however hurried the
// person: two real clicks 50 ms apart, or two submits in the same task.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { firstAccounts, firstLogin, giveFirstPasswords } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";
import { holdWriteLock } from "./writeLock";

function query(database: string, sql: string): string {
  return execFileSync("sqlite3", [database, sql], { encoding: "utf8" }).trim();
}

const twiceInOneTask = "const form = document.querySelector(arguments[0]); form.requestSubmit(); form.requestSubmit(); return null;";

describe("the settings form", () => {
  const { home, env } = isolatedHome();
  const database = join(home, "data", "mg.orvidel.zanvek", "zanvek.db");
  let session: Session;

  // A save rewrites every key: each one that runs leaves one line here.
  const saves = () => Number(query(database, "SELECT count(*) FROM e2e_saves"));
  const settle = () => new Promise((wait) => setTimeout(wait, 1500));

  async function typeOver(field: ElementRef, text: string) {
    await session.execute("arguments[0].focus(); arguments[0].select(); return null;", [field]);
    await session.type(field, text);
  }

  // The button sits at the foot of a long form: brought into view before the pointer reaches it.
  async function clickTwiceInView(found: Promise<ElementRef>) {
    const button = await found;
    await session.execute("arguments[0].scrollIntoView({ block: 'center' }); return null;", [button]);
    await session.clickTwice(button, 50);
  }

  beforeAll(async () => {
    session = await Session.start(env);
    await giveFirstPasswords(session);
    const manager = firstAccounts.find((account) => account.role === "manager");
    if (!manager) throw new Error("no manager account");
    await firstLogin(session, manager);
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
      ["Pharmacie du Lac", () => clickTwiceInView(session.button("Enregistrer les informations"))],
      ["Pharmacie de la Gare", async () => void (await session.execute(twiceInOneTask, [".settings-grid form"]))],
    ];
    for (const [name, submitTwice] of cases) {
      const before = saves();
      await typeOver(await session.field("Nom de la pharmacie"), name);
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
