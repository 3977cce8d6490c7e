// A pharmacy set up on a new PC, in the real window: first-start passwords,
// each role's first login with its forced change and its navigation, then
// closing the window with a backup.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { navItemsOfRole } from "../ui/shell/navigation";
import { eventually } from "./eventually";
import { firstAccounts, firstLogin, giveFirstPasswords } from "./pharmacy";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import { answerDialog, findWindow, requestClose } from "./x11";



describe("setting up a pharmacy on a new PC", () => {
  const { home, env } = isolatedHome();
  const exitFile = join(home, "exit-status");
  const backupPath = join(home, "sauvegardes", "avant-fermeture.json");
  let session: Session;
  let windowId: string;


  async function resizeWindow(width: number, height: number) {
    execFileSync("xdotool", ["windowsize", "--sync", windowId, String(width), String(height)]);
    await new Promise((wait) => setTimeout(wait, 500));
  }

  beforeAll(async () => {
    mkdirSync(join(home, "sauvegardes"));
    session = await Session.start(
      { ...env, ZANVEK_HOST_BINARY: hostBinary, ZANVEK_EXIT_FILE: exitFile },
      new URL("./record-exit.sh", import.meta.url).pathname,
    );
    windowId = findWindow("ZANVEK OFFLINE");
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  it("asks the first password of each role, never showing it", async () => {
    await giveFirstPasswords(session);
    await session.saveScreenshot("login-1440x900.png");
  });

  for (const account of firstAccounts) {
    it(`logs in as ${account.username}, replaces the first credentials and sees the role's pages`, async () => {
      await firstLogin(session, account);
      const labels = await session.execute<string[]>(
        `return [...document.querySelectorAll("nav button")].map((entry) => entry.textContent.trim());`,
      );
      expect(labels).toEqual(navItemsOfRole(account.role).map(([, label]) => label));

      if (account.role === "manager") {
        await session.saveScreenshot("frame-1440x900.png");
        await resizeWindow(1050, 700);
        await session.saveScreenshot("frame-1050x700.png");
        await resizeWindow(1440, 900);
      }
      await session.click(await session.find('[title="Se déconnecter"]'));
    });
  }

  it("offers a backup when the window is closed, saves it where chosen, then ends with status 0", async () => {
    await session.waitForText("Connexion");
    requestClose(windowId);

    expect(await answerDialog("MESSAGE IMPORTANT")).toBe(true);
    expect(await answerDialog("MESSAGE IMPORTANT - Sauvegarde avant fermeture", backupPath)).toBe(true);

    const status = await eventually(
      () => (existsSync(exitFile) ? readFileSync(exitFile, "utf8").trim() : ""),
      (text) => text !== "",
    );
    expect(status).toBe("0");

    const backup = JSON.parse(readFileSync(backupPath, "utf8"));
    expect(Object.keys(backup.tables)).toHaveLength(23);
    expect(backup.tables.user_accounts.map((row: { username: string }) => row.username).sort()).toEqual([
      "hery",
      "lova",
      "mialy",
    ]);
  });
});
