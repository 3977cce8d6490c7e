// A pharmacy whose database file is damaged, in the real window: it still
// starts and says so, in one short line that covers nothing, with the way to
// the restore; the restore, from the frame or from the first screen when
// nobody can log in, is confirmed on the next screen and the warning goes.
import { randomBytes } from "node:crypto";
import { closeSync, mkdirSync, openSync, writeSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import type { Role } from "../ui/shell/accounts/roles";
import { damagePage } from "../ui/testing/damage";
import { startTestHost } from "../ui/testing/host";
import { accountOf, databaseIn, firstAccounts, firstLogin, query } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog, chooseFile } from "./x11";

const warningStart = "Base de données endommagée : des pages du fichier zanvek.db sont illisibles. Restaurez la dernière sauvegarde";
const restored = "Restauration terminée avec succès.";

// A pharmacy made on the test host: each role's first account with its first
// password, one expense, and its backup (made then, by the manager) at
// `backup`; a second expense after it. Gives the root page of each name.
async function pharmacy(home: string, backup: string, names: string[]): Promise<Record<string, number>> {
  const database = databaseIn(home);
  mkdirSync(dirname(database), { recursive: true });
  const host = await startTestHost({ dataDir: dirname(database) });
  // A page life of its own: the layer keeps its opening.
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../ui/shell/startup");
  const { FirstRunPasswords } = await import("../ui/shell/accounts/firstRun");
  const { writeBatch, selectRows } = await import("../ui/db/access");
  const { loginAccount, endSession } = await import("../ui/shell/accounts/login");
  const { exportBackup } = await import("../ui/settings/backup");
  await openInterfaceDatabase(async () => new FirstRunPasswords(firstAccounts.map(({ role, first }): [Role, string] => [role as Role, first])));
  const expense = (label: string) => ({
    sql: "INSERT INTO expenses (date,category,label,amount) VALUES ('2025-03-01','Loyer',$1,1)",
    params: [label],
  });
  await writeBatch([expense("Mars")]);
  await loginAccount("gerant", accountOf("manager").first);
  host.scriptSave(backup);
  expect(await exportBackup()).toBe(backup);
  await writeBatch([expense("Avril")]);
  await endSession();
  const roots = await selectRows<{ name: string; rootpage: number }>("SELECT name, rootpage FROM sqlite_master");
  expect(await host.close()).toBe(0);
  return Object.fromEntries(roots.filter((row) => names.includes(row.name)).map((row) => [row.name, row.rootpage]));
}

// Random bytes over part of a page, as a failing disk leaves them.
function scribble(file: string, page: number, offset: number, length: number): void {
  const fd = openSync(file, "r+");
  try {
    writeSync(fd, randomBytes(length), 0, length, (page - 1) * 4096 + offset);
  } finally {
    closeSync(fd);
  }
}

// A real click on the element's centre, as the pointer gives it: it reaches
// whatever is drawn there.
async function pointerClick(session: Session, element: Awaited<ReturnType<Session["find"]>>): Promise<void> {
  await session.execute("arguments[0].scrollIntoView({ block: 'center' }); return null;", [element]);
  await session.click(element);
}

async function logIn(session: Session, username: string, password: string): Promise<void> {
  await session.typeOver(await session.field("Nom d’utilisateur"), username);
  await session.typeOver(await session.find(".password-field input"), password);
  await session.click(await session.button("Se connecter"));
}

describe("a database with a damaged page, restored from the frame", () => {
  const { home, env } = isolatedHome();
  const backup = join(home, "sauvegarde.json");
  let session: Session;

  // The expenses table's page damaged on disk: nothing that the start reads.
  beforeAll(async () => {
    const { expenses } = await pharmacy(home, backup, ["expenses"]);
    damagePage(databaseIn(home), expenses);
    session = await Session.start(env);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  const warningText = async () => session.text(await session.waitFor(".damage-warning p", 30_000));

  it("warns on the login screen", async () => {
    await session.waitForText("Connexion", 30_000);
    expect(await warningText()).toContain(warningStart);
    await session.saveScreenshot("damaged-login.png");
  });

  it("keeps the warning in the frame, whose header no longer says the base works", async () => {
    await firstLogin(session, accountOf("manager"));
    expect(await warningText()).toContain(warningStart);
    expect(await session.text(await session.find(".header-status"))).toBe("Base locale endommagée");
    await session.saveScreenshot("damaged-frame.png");
  });

  it("restores the last backup: the login screen that follows says so, and the warning is gone", async () => {
    await session.click(await session.button("Configuration"));
    await session.click(await session.button("Restaurer une sauvegarde"));
    expect(await chooseFile("Restaurer une sauvegarde", backup)).toBe(true);
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    // The file brought its accounts: the session ended, on the login screen.
    await session.waitForText("Connexion", 60_000);
    await session.waitForText(restored);
    await session.saveScreenshot("restored-login.png");
    // A check after the restore finds the file sound.
    await new Promise((wait) => setTimeout(wait, 3000));
    expect(await session.findAll(".damage-warning")).toEqual([]);
    expect(query(databaseIn(home), "SELECT group_concat(label) FROM expenses; PRAGMA quick_check;")).toBe("Mars\nok");
  });
});

describe("scattered damage", () => {
  const { home, env } = isolatedHome();
  let session: Session;

  // 700 random bytes at three places: the tables of expenses and sales and an index.
  beforeAll(async () => {
    const roots = await pharmacy(home, join(home, "sauvegarde.json"), ["expenses", "sales", "idx_products_name"]);
    for (const [name, offset] of [["expenses", 0], ["sales", 1200], ["idx_products_name", 3000]] as const) {
      scribble(databaseIn(home), roots[name], offset, 700);
    }
    session = await Session.start(env);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  it("leaves every field and button of the login reachable, its detail shown or not", async () => {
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
    expect((await session.text(await session.find(".damage-detail"))).length).toBeGreaterThan(0);
    await session.saveScreenshot("damaged-scattered-login.png");
  });
});

describe("a damaged accounts page", () => {
  const { home, env } = isolatedHome();
  const backup = join(home, "sauvegarde.json");
  let session: Session;

  beforeAll(async () => {
    const { user_accounts: accounts } = await pharmacy(home, backup, ["user_accounts"]);
    damagePage(databaseIn(home), accounts);
    session = await Session.start(env);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  it("is restored from the first screen with the file's manager password, and the file's accounts log in", async () => {
    const restore = await session.waitForXPath('//div[@class="damage-action"]//button[normalize-space(.)="Restaurer une sauvegarde"]', 30_000);
    expect(await session.text(await session.find(".damage-warning p"))).toContain(warningStart);
    await session.saveScreenshot("damaged-accounts-first-screen.png");
    await session.click(restore);
    expect(await chooseFile("Restaurer une sauvegarde", backup)).toBe(true);

    const password = await session.waitFor(".modal .password-field input");
    await session.type(password, "pas-le-bon");
    await session.click(await session.button("Restaurer"));
    await session.waitForText(
      "Restauration impossible : Mot de passe du gérant de cette sauvegarde incorrect : rien n’a été modifié.",
      60_000,
    );

    await session.typeOver(password, accountOf("manager").first);
    await session.click(await session.button("Restaurer"));
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    await session.waitForText(restored, 60_000);
    await session.saveScreenshot("damaged-accounts-restored.png");
    await new Promise((wait) => setTimeout(wait, 3000));
    expect(await session.findAll(".damage-warning")).toEqual([]);

    await logIn(session, "gerant", accountOf("manager").first);
    await session.waitForText("Première utilisation", 30_000);
    expect(query(databaseIn(home), "SELECT group_concat(label) FROM expenses; PRAGMA quick_check;")).toBe("Mars\nok");
  });
});
