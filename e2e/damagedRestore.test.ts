// The restore of a damaged file in the real window, from the frame and from
// the first screen when nobody can log in: confirmed on the screen that
// follows, and the warning gone.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { damagePage } from "../ui/testing/damage";
import { logIn, pharmacy, warningStart } from "./damagedPharmacy";
import { accountOf, databaseIn, firstLogin, query } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog, chooseFile } from "./x11";

const restored = "Restauration terminée avec succès.";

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

  it("restores the last backup: the login screen that follows says so, and the warning is gone", async () => {
    await session.waitFor(".damage-warning", 30_000);
    await firstLogin(session, accountOf("manager"));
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

describe("a damaged settings page", () => {
  const { home, env } = isolatedHome();
  const backup = join(home, "sauvegarde.json");
  let session: Session;

  beforeAll(async () => {
    const { settings } = await pharmacy(home, backup, ["settings"]);
    damagePage(databaseIn(home), settings);
    session = await Session.start(env);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  it("is restored from the first screen by the manager's login, the accounts being readable", async () => {
    await session.click(await session.waitFor(".damaged-card .damage-action button", 30_000));
    expect(await chooseFile("Restaurer une sauvegarde", backup)).toBe(true);
    await session.type(await session.waitFor(".modal input[autocomplete='username']"), "gerant");
    await session.type(await session.find(".modal .password-field input"), accountOf("manager").first);
    await session.click(await session.button("Restaurer"));
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    await session.waitForText(restored, 60_000);
    await session.waitForText("Connexion");
    expect(query(databaseIn(home), "SELECT group_concat(label) FROM expenses; PRAGMA quick_check;")).toBe("Mars\nok");
  });
});
