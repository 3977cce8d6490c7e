// A pharmacy set up on a new PC, in the real window: first-start passwords,
// each role's first login with its forced change and its navigation, then
// closing the window with a backup.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { navItemsOfRole } from "../ui/shell/navigation";
import { eventually } from "./eventually";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import { answerDialog, findWindow, requestClose } from "./x11";

const artifacts = resolve("test-artifacts");
const roles = [
  { role: "manager", username: "gerant", first: "premier-gerant", renamed: "hery", fullName: "Hery Rabe" },
  { role: "stock", username: "stock", first: "premier-stock", renamed: "lova", fullName: "Lova Rakoto" },
  { role: "seller", username: "vendeur", first: "premier-vendeur", renamed: "mialy", fullName: "Mialy Randria" },
];


describe("setting up a pharmacy on a new PC", () => {
  const { home, env } = isolatedHome();
  const exitFile = join(home, "exit-status");
  const backupPath = join(home, "sauvegardes", "avant-fermeture.json");
  let session: Session;
  let windowId: string;

  async function saveScreenshot(name: string) {
    writeFileSync(join(artifacts, name), Buffer.from(await session.screenshot(), "base64"));
  }

  async function resizeWindow(width: number, height: number) {
    execFileSync("xdotool", ["windowsize", "--sync", windowId, String(width), String(height)]);
    await new Promise((wait) => setTimeout(wait, 500));
  }

  beforeAll(async () => {
    mkdirSync(artifacts, { recursive: true });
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
    await session.waitForText("Mise en service", 30_000);
    const fields = await session.findAll('input[type="password"]');
    expect(fields).toHaveLength(6);
    for (const [index, account] of roles.entries()) {
      await session.type(fields[2 * index], account.first);
      await session.type(fields[2 * index + 1], account.first);
    }
    await session.click(await session.button("Créer les comptes"));
    await session.waitForText("Connexion", 30_000);
    await saveScreenshot("login-1440x900.png");
  });

  for (const account of roles) {
    it(`logs in as ${account.username}, replaces the first credentials and sees the role's pages`, async () => {
      await session.waitForText("Connexion");
      await session.type(await session.field("Nom d’utilisateur"), account.username);
      await session.type(await session.find(".password-field input"), account.first);
      await session.click(await session.button("Se connecter"));

      await session.waitForText("Première utilisation");
      await session.type(await session.field("Nom et prénom"), account.fullName);
      const username = await session.field("Nouveau nom d’utilisateur");
      await session.execute("arguments[0].select(); return null;", [username]);
      await session.type(username, account.renamed);
      await session.type(await session.field("Nouveau mot de passe"), `${account.renamed}-secret`);
      await session.type(await session.field("Confirmer le mot de passe"), `${account.renamed}-secret`);
      await session.type(await session.field("Réponse secrète"), "Fianarantsoa");
      await session.click(await session.button("Enregistrer le profil"));

      await session.waitFor("nav button.active");
      const labels = await session.execute<string[]>(
        `return [...document.querySelectorAll("nav button")].map((entry) => entry.textContent.trim());`,
      );
      expect(labels).toEqual(navItemsOfRole(account.role).map(([, label]) => label));

      if (account.role === "manager") {
        await saveScreenshot("frame-1440x900.png");
        await resizeWindow(1050, 700);
        await saveScreenshot("frame-1050x700.png");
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
