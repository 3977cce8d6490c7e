// The restore of the first screen on the real host, nobody logged in: with the
// accounts readable it stays the manager's, by his login; with them damaged,
// the chosen file's own manager password opens it, a wrong one is refused
// with nothing changed (wrong ones in a row wait as at login), and the right
// one brings the backup back.
import { createHash } from "node:crypto";
import { chmodSync, chownSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { damagePage } from "../testing/damage";
import { startTestHost, type TestHost, type TestHostOptions } from "../testing/host";
import { recordDialogs } from "./testing/recordedDialogs";

let host: TestHost | undefined;
let folder: string | undefined;

afterEach(async () => {
  if (host) await host.close();
  host = undefined;
  if (folder) rmSync(folder, { recursive: true, force: true });
  folder = undefined;
});

// A newly loaded page on the host, its database opened, nobody logged in
// (the seeded accounts share one first password here).
async function freshPage() {
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  const opened = openInterfaceDatabase(async (accounts) =>
    new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])),
  );
  // A damaged file may fail the opening: the restore does without it.
  opened.catch(() => undefined);
  const page = {
    ...(await import("./backup")),
    ...(await import("./restore")),
    ...(await import("../db/access")),
    ...(await import("../db/integrity")),
    ...(await import("../platform")),
    ...(await import("../shell/accounts/login")),
  };
  return { page, opened };
}

const expense = (label: string) => ({
  sql: "INSERT INTO expenses (date,category,label,amount) VALUES ('2025-03-01','Loyer',$1,1)",
  params: [label],
});

// A pharmacy on `dataDir` with one expense in its backup, made by the
// manager, and one made after it; the page that made them.
async function pharmacyWithBackup(dataDir: string, backup: string, user: Pick<TestHostOptions, "uid" | "gid"> = {}) {
  host = await startTestHost({ dataDir, ...user });
  const { page, opened } = await freshPage();
  await opened;
  await page.writeBatch([expense("Mars")]);
  await page.loginAccount("gerant", "premier-mdp");
  host.scriptSave(backup);
  expect(await page.exportBackup()).toBe(backup);
  await page.writeBatch([expense("Avril")]);
  await page.endSession();
  return page;
}

// What a refused try gave: its text and the wait it stated.
async function refusal(attempt: Promise<unknown>): Promise<string> {
  const { RefusedAttempt } = await import("../shell/accounts/login");
  try {
    await attempt;
  } catch (failure) {
    if (failure instanceof RefusedAttempt) return `${failure.message}|${failure.waitSeconds}`;
    return `not a refusal: ${String(failure)}`;
  }
  return "accepted";
}

const fingerprint = (file: string) => createHash("sha256").update(readFileSync(file)).digest("hex");

describe("the restore before any login", () => {
  it("with readable accounts asks the manager's login, and refuses any other", async () => {
    folder = mkdtempSync(join(tmpdir(), "zanvek-first-screen-"));
    const backup = join(folder, "sauvegarde.json");
    await pharmacyWithBackup(join(folder, "data"), backup);
    const { page } = await freshPage();
    expect(await page.selectRows("SELECT label FROM expenses")).toEqual([{ label: "Mars" }, { label: "Avril" }]);
    host!.scriptOpen([backup]);
    expect(await page.pickBackupFile()).toBe(backup);

    expect(await page.restoreAccess()).toBe("login");
    // A password, even the file's manager's, opens nothing while a login is possible.
    await expect(page.checkBackupFile(backup, "premier-mdp")).rejects.toBe("Seul le gérant peut restaurer une sauvegarde.");
    await expect(page.restoreBeforeLogin(backup, "login", { username: "vendeur", password: "premier-mdp" })).rejects.toBe(
      "Seul le gérant peut restaurer une sauvegarde.",
    );

    host!.scriptMessage(true);
    expect(await page.restoreBeforeLogin(backup, "login", { username: "gerant", password: "premier-mdp" })).toBe(true);
    expect(await page.selectRows("SELECT label FROM expenses")).toEqual([{ label: "Mars" }]);
  });

  it("in a data folder that cannot be written, is refused in French with what to do, and changes nothing", async () => {
    folder = mkdtempSync(join(tmpdir(), "zanvek-first-screen-"));
    const dataDir = join(folder, "data");
    const backup = join(folder, "sauvegarde.json");
    // The super-user writes anywhere: the host runs as nobody.
    const nobody = process.getuid?.() === 0 ? { uid: 65534, gid: 65534 } : {};
    mkdirSync(dataDir);
    if (nobody.uid !== undefined) {
      for (const path of [folder, dataDir]) chownSync(path, nobody.uid, nobody.gid);
    }
    const page = await pharmacyWithBackup(dataDir, backup, nobody);
    host!.scriptOpen([backup]);
    expect(await page.pickBackupFile()).toBe(backup);
    chmodSync(dataDir, 0o555);
    try {
      host!.scriptMessage(true);
      await expect(page.restoreBeforeLogin(backup, "login", { username: "gerant", password: "premier-mdp" })).rejects.toBe(
        `La restauration ne peut pas créer son fichier de travail dans le dossier ${dataDir} (dossier en lecture seule) : ` +
          "vérifiez que ce dossier est accessible en écriture, puis restaurez de nouveau.",
      );
    } finally {
      chmodSync(dataDir, 0o755);
    }
    expect(await page.selectRows("SELECT label FROM expenses")).toEqual([{ label: "Mars" }, { label: "Avril" }]);
  });

  it("with damaged accounts asks the file's manager password: wrong ones are refused with nothing changed, and wait as at login", async () => {
    folder = mkdtempSync(join(tmpdir(), "zanvek-first-screen-"));
    const dataDir = join(folder, "data");
    const backup = join(folder, "sauvegarde.json");
    const made = await pharmacyWithBackup(dataDir, backup);
    const [{ rootpage }] = await made.selectRows<{ rootpage: number }>(
      "SELECT rootpage FROM sqlite_master WHERE name = 'user_accounts'",
    );
    expect(await host!.close()).toBe(0);
    const database = join(dataDir, "zanvek.db");
    damagePage(database, rootpage);
    const damaged = fingerprint(database);

    host = await startTestHost({ dataDir });
    const { page } = await freshPage();
    await expect(page.loginAccount("gerant", "premier-mdp")).rejects.toBe(
      "Les comptes sont illisibles : la base de données est endommagée. Restaurez la dernière sauvegarde avec le bouton « Restaurer une sauvegarde ».",
    );
    host.scriptOpen([backup]);
    expect(await page.pickBackupFile()).toBe(backup);
    expect(await page.restoreAccess()).toBe("backupPassword");
    expect(await page.damageOfUnopened()).not.toBeNull();

    const wrong = "Mot de passe du gérant de cette sauvegarde incorrect : rien n’a été modifié.";
    const dialogs = recordDialogs();
    try {
      expect(await refusal(page.restoreBeforeLogin(backup, "backupPassword", { password: "mauvais-mdp" }))).toBe(`${wrong}|0`);
      // Nor can the page go round the check, or its count, by calling the host itself.
      expect(await page.restoreBackupFile(backup, [], "mauvais-mdp")).toEqual({ refused: wrong });
      await expect(page.restoreBackupFile(backup, [])).rejects.toBe("Seul le gérant peut restaurer une sauvegarde.");
      // From the third wrong password on, the next try waits as at login.
      expect(await page.checkBackupFile(backup, "encore-faux")).toEqual({ refused: wrong, waitSeconds: 2 });
      expect(await refusal(page.restoreBeforeLogin(backup, "backupPassword", { password: "premier-mdp" }))).toMatch(/^\|[12]$/);
      // A page loaded again finds the same wait.
      const again = (await freshPage()).page;
      expect(await refusal(again.restoreBeforeLogin(backup, "backupPassword", { password: "premier-mdp" }))).toMatch(/^\|[12]$/);
      expect(dialogs.requests).toEqual([]);
    } finally {
      dialogs.stop();
    }
    expect(fingerprint(database)).toBe(damaged);

    // Once the wait is over, the right one restores the backup whole, its accounts with it.
    await new Promise((done) => setTimeout(done, 2_500));
    host.scriptMessage(true);
    expect(await page.restoreBeforeLogin(backup, "backupPassword", { password: "premier-mdp" })).toBe(true);
    expect(await page.checkDatabaseDamage()).toBeNull();
    expect(await page.selectRows("SELECT label FROM expenses")).toEqual([{ label: "Mars" }]);
    expect(await page.restoreAccess()).toBe("login");
    expect((await page.loginAccount("gerant", "premier-mdp")).role).toBe("manager");
  });
});

describe("a database file SQLite cannot load", () => {
  it("is found damaged at the start, set aside whole by the restore, and the backup comes back on a new file", async () => {
    folder = mkdtempSync(join(tmpdir(), "zanvek-first-screen-"));
    const dataDir = join(folder, "data");
    const backup = join(folder, "sauvegarde.json");
    await pharmacyWithBackup(dataDir, backup);
    expect(await host!.close()).toBe(0);
    const database = join(dataDir, "zanvek.db");
    // The header's magic string zeroed.
    const bytes = readFileSync(database);
    bytes.fill(0, 0, 16);
    writeFileSync(database, bytes);

    host = await startTestHost({ dataDir });
    const { page, opened } = await freshPage();
    await expect(opened).rejects.toBe("file is not a database");
    expect(await page.damageOfUnopened()).toEqual({
      kind: "Base de données endommagée : des pages du fichier zanvek.db sont illisibles.",
      detail: "Constat de SQLite sur le fichier (texte technique, en anglais) : file is not a database",
    });
    expect(await page.restoreAccess()).toBe("backupPassword");
    host.scriptOpen([backup]);
    expect(await page.pickBackupFile()).toBe(backup);
    host.scriptMessage(true);
    expect(await page.restoreBeforeLogin(backup, "backupPassword", { password: "premier-mdp" })).toBe(true);

    const [aside] = readdirSync(dataDir).filter((name) => name.startsWith("zanvek-endommagee-"));
    expect(aside).toMatch(/^zanvek-endommagee-\d{4}-\d\d-\d\d-\d{6}\.db$/);
    expect(readFileSync(join(dataDir, aside)).equals(bytes)).toBe(true);
    // The interface starts again on the new file.
    const { page: next, opened: reopened } = await freshPage();
    await reopened;
    expect(await next.selectRows("SELECT label FROM expenses")).toEqual([{ label: "Mars" }]);
    expect(await next.damageOfUnopened()).toBeNull();
  });

  it("is no damage when its folder cannot be reached", async () => {
    folder = mkdtempSync(join(tmpdir(), "zanvek-first-screen-"));
    // A file where the data folder should be.
    const dataDir = join(folder, "data");
    writeFileSync(dataDir, "");
    host = await startTestHost({ dataDir });
    const { page, opened } = await freshPage();
    await expect(opened).rejects.toBeDefined();
    expect(await page.damageOfUnopened()).toBeNull();
  });
});

describe("a restore killed before its end", () => {
  it("leaves its new file, which the next start removes", async () => {
    folder = mkdtempSync(join(tmpdir(), "zanvek-first-screen-"));
    const dataDir = join(folder, "data");
    mkdirSync(dataDir);
    for (const left of ["zanvek.db.restauration", "zanvek.db.restauration-journal"]) {
      writeFileSync(join(dataDir, left), "SQLite format 3\0");
    }
    host = await startTestHost({ dataDir });
    // Its first answer comes once it has started.
    expect(await host.bridge.invoke("backup|load_damage")).toBeNull();
    expect(readdirSync(dataDir).filter((name) => name.includes("restauration"))).toEqual([]);
  });
});
