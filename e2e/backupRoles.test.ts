// Who may restore, in the real window: the seller's configuration page offers
// the backup alone; the restore is the manager's, and ends the session when it
// replaced the accounts.
import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog, chooseFile } from "./x11";

describe("the backup panel of the seller", () => {
  const { env } = isolatedHome();
  let session: Session;

  beforeAll(async () => {
    session = await startSignedIn(env, "seller");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("offers the backup and no restore", async () => {
    await session.click(await session.button("Configuration"));
    await session.waitForText("Créer une sauvegarde");
    const buttons = await session.execute<string[]>(
      "return [...document.querySelectorAll('.backup-panel button')].map((button) => button.textContent.trim());",
    );
    expect(buttons).toEqual(["Créer une sauvegarde"]);
  });
});

describe("a restore by the manager", () => {
  const { home, env } = isolatedHome();
  const backupPath = join(home, "sauvegarde-gerant.json");
  let session: Session;

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("puts the backup back in place and, the accounts replaced, asks for a new login", async () => {
    await session.click(await session.button("Configuration"));
    await session.click(await session.button("Créer une sauvegarde"));
    expect(await answerDialog("MESSAGE IMPORTANT - Sauvegarde complète", backupPath)).toBe(true);
    await session.waitForText("Sauvegarde complète créée.");
    expect(existsSync(backupPath)).toBe(true);

    await session.click(await session.button("Restaurer une sauvegarde"));
    expect(await chooseFile("Restaurer une sauvegarde", backupPath)).toBe(true);
    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    await session.waitForText("Connexion", 30_000);
  });
});
