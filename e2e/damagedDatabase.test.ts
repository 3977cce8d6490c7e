// A pharmacy whose database file has a damaged page, in the real window: it
// still starts, and says so on the login screen and in the frame, with the
// restore to make, for as long as it runs.
import { mkdirSync } from "node:fs";
import { dirname } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openDatabase } from "../ui/db/database";
import { damagePage } from "../ui/testing/damage";
import { startTestHost } from "../ui/testing/host";
import { accountOf, databaseIn, firstLogin, giveFirstPasswords } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";

const warningStart = "Base de données endommagée : des pages du fichier zanvek.db sont illisibles. Restaurez la dernière sauvegarde";

describe("a database with a damaged page", () => {
  const { home, env } = isolatedHome();
  let session: Session;

  // The database a first opening makes, then its expenses table's page
  // damaged on disk: nothing that the start itself reads.
  beforeAll(async () => {
    const database = databaseIn(home);
    mkdirSync(dirname(database), { recursive: true });
    const host = await startTestHost({ dataDir: dirname(database) });
    const [expenses] = await (await openDatabase()).select<{ rootpage: number }>(
      "SELECT rootpage FROM sqlite_master WHERE name = 'expenses'",
    );
    expect(await host.close()).toBe(0);
    damagePage(database, expenses.rootpage);
    session = await Session.start(env);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  const warningText = async () => session.text(await session.waitFor(".damage-warning", 30_000));

  it("warns on the login screen", async () => {
    await giveFirstPasswords(session);
    expect(await warningText()).toContain(warningStart);
    await session.saveScreenshot("damaged-login.png");
  });

  it("keeps the warning in the frame, whose header no longer says the base works", async () => {
    await firstLogin(session, accountOf("manager"));
    expect(await warningText()).toContain(warningStart);
    expect(await session.text(await session.find(".header-status"))).toBe("Base locale endommagée");
    await session.saveScreenshot("damaged-frame.png");
  });
});
