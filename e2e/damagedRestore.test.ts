// The restore of a damaged file in the real window, from the frame and from
// the first screen when nobody can log in: confirmed on the screen that
// follows, and the warning gone.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { describe, expect, it } from "vitest";
import { damagePage } from "../ui/testing/damage";
import { damagedPage, damagedWindow, expectBackupContent, logIn, warningStart, zeroMagic, type Damage } from "./damagedPharmacy";
import { accountOf, firstLogin, query } from "./pharmacy";
import { answerDialog, chooseFile } from "./x11";

const restored = "Restauration terminée avec succès.";

describe("a database with a damaged page, restored from the frame", () => {
  // The expenses table's page damaged on disk: nothing that the start reads.
  const damaged = damagedWindow(["expenses"], damagedPage("expenses"));

  it("restores the last backup: the login screen that follows says so, and the warning is gone", async () => {
    const session = damaged.session();
    await session.waitFor(".damage-warning", 30_000);
    await firstLogin(session, accountOf("manager"));
    await session.click(await session.button("Configuration"));
    await session.click(await session.button("Restaurer une sauvegarde"));
    expect(await chooseFile("Restaurer une sauvegarde", damaged.backup)).toBe(true);
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    // The file brought its accounts: the session ended, on the login screen.
    await session.waitForText("Connexion", 60_000);
    await session.waitForText(restored);
    await session.saveScreenshot("restored-login.png");
    // A check after the restore finds the file sound.
    await new Promise((wait) => setTimeout(wait, 3000));
    expect(await session.findAll(".damage-warning")).toEqual([]);
    expect(query(damaged.database, "SELECT group_concat(label) FROM expenses; PRAGMA quick_check;")).toBe("Mars\nok");
  });
});

describe("a damaged accounts page", () => {
  const damaged = damagedWindow(["user_accounts"], damagedPage("user_accounts"));

  it("is restored from the first screen with the file's manager password, and the file's accounts log in", async () => {
    const session = damaged.session();
    const restore = await session.waitForXPath('//div[@class="damage-action"]//button[normalize-space(.)="Restaurer une sauvegarde"]', 30_000);
    expect(await session.text(await session.find(".damage-warning p"))).toContain(warningStart);
    await session.saveScreenshot("damaged-accounts-first-screen.png");
    await session.click(restore);
    expect(await chooseFile("Restaurer une sauvegarde", damaged.backup)).toBe(true);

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
    expect(query(damaged.database, "SELECT group_concat(label) FROM expenses; PRAGMA quick_check;")).toBe("Mars\nok");
  });
});

describe("a damaged settings page", () => {
  const damaged = damagedWindow(["settings"], damagedPage("settings"));

  it("is restored from the first screen by the manager's login, the accounts being readable", async () => {
    const session = damaged.session();
    await session.click(await session.waitFor(".damaged-card .damage-action button", 30_000));
    expect(await chooseFile("Restaurer une sauvegarde", damaged.backup)).toBe(true);
    await session.type(await session.waitFor(".modal input[autocomplete='username']"), "gerant");
    await session.type(await session.find(".modal .password-field input"), accountOf("manager").first);
    await session.click(await session.button("Restaurer"));
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    await session.waitForText(restored, 60_000);
    await session.waitForText("Connexion");
    expect(query(damaged.database, "SELECT group_concat(label) FROM expenses; PRAGMA quick_check;")).toBe("Mars\nok");
  });
});

// Damage that leaves SQLite unable to load the file at all.
const unloadable: [string, Damage][] = [
  ["its magic bytes zeroed", (database) => zeroMagic(database)],
  [
    "a page of its schema zeroed",
    (database, roots) => {
      expect(roots.sqlite_schema).toBeGreaterThan(1);
      damagePage(database, roots.sqlite_schema, "zeroed");
    },
  ],
];

describe.each(unloadable)("a database file with %s", (_name, damage) => {
  const damaged = damagedWindow(["sqlite_schema"], damage);

  it("is restored from the first screen with the file's manager password, the damaged file kept aside", async () => {
    const session = damaged.session();
    const restore = await session.waitForXPath('//div[@class="damage-action"]//button[normalize-space(.)="Restaurer une sauvegarde"]', 30_000);
    expect(await session.text(await session.find(".damage-warning p"))).toContain(warningStart);
    const bytes = readFileSync(damaged.database);
    await session.click(restore);
    expect(await chooseFile("Restaurer une sauvegarde", damaged.backup)).toBe(true);
    await session.type(await session.waitFor(".modal .password-field input"), accountOf("manager").first);
    await session.click(await session.button("Restaurer"));
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    await session.waitForText(restored, 60_000);
    await session.waitForText("Connexion");
    expect(await session.findAll(".damage-warning")).toEqual([]);
    expect(query(damaged.database, "PRAGMA quick_check;")).toBe("ok");
    expectBackupContent(damaged.database, damaged.backup);
    const folder = dirname(damaged.database);
    const aside = readdirSync(folder).filter((name) => /^zanvek-endommagee-.*\.db$/.test(name));
    expect(aside).toHaveLength(1);
    expect(readFileSync(join(folder, aside[0])).equals(bytes)).toBe(true);
  });
});
