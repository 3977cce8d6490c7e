// A start that cannot open the database, in the real window: on a full disk
// and while another program holds the database. The first screen says in
// French what happened and what to do; once the cause is gone, "Réessayer"
// starts again, without restarting the application, and reaches the login.
// No screenshot of these screens: the driver's screenshot does not answer there.
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, renameSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { databaseIn, giveFirstPasswords, query } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { holdWriteLock } from "./writeLock";

const retry = "Réessayer";

describe("a start that cannot open the database", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const folder = dirname(database);
  let session: Session | undefined;
  let mounted = false;

  beforeAll(async () => {
    const first = await Session.start(env);
    try {
      await giveFirstPasswords(first);
    } finally {
      await first.close();
    }
  });

  afterEach(async () => {
    await session?.close().catch(() => undefined);
    session = undefined;
  });

  afterAll(() => {
    // The last window may still be closing its files.
    if (mounted) execFileSync("umount", ["--lazy", folder]);
  });

  const startMessage = async () => {
    if (!session) throw new Error("no session");
    const warning = await session.waitFor(".damage-warning p", 30_000);
    return session.text(warning);
  };

  const retryReachesLogin = async () => {
    if (!session) throw new Error("no session");
    await session.click(await session.button(retry));
    await session.waitForText("Connexion", 30_000);
  };

  it("on a full disk says how much room it needs, and starts once room is made", async () => {
    // The data folder moved onto a small disk, then the disk filled.
    renameSync(folder, `${folder}.avant`);
    mkdirSync(folder);
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=2m", "tmpfs", folder]);
    mounted = true;
    // The database alone, as a clean close leaves it: the start must make its journals.
    query(join(`${folder}.avant`, "zanvek.db"), "PRAGMA wal_checkpoint(TRUNCATE)");
    cpSync(join(`${folder}.avant`, "zanvek.db"), database);
    try {
      execFileSync("dd", ["if=/dev/zero", `of=${join(folder, "remplissage")}`, "bs=4k"], { stdio: "ignore" });
    } catch {
      // dd stops once the disk is full, as meant.
    }
    session = await Session.start(env);
    const message = await startMessage();
    expect(message).toMatch(
      new RegExp(
        `^Disque plein : il reste \\d+ Ko de place libre sur le disque du dossier ${folder}, et l’ouverture de la base de données a besoin d’au moins 5,0 Mo\\. ` +
          "Libérez de la place sur ce disque \\(fichiers inutiles, corbeille\\), puis cliquez sur « Réessayer »\\.$",
      ),
    );
    rmSync(join(folder, "remplissage"));
    await retryReachesLogin();
  }, 120_000);

  it("while another program holds the database says so within 20 s, and starts once it lets go", async () => {
    const { released } = await holdWriteLock(database, 25);
    const started = Date.now();
    session = await Session.start(env);
    const message = await startMessage();
    expect(Date.now() - started).toBeLessThan(20_000);
    expect(message).toBe(
      "Base de données occupée : un autre programme utilise le fichier zanvek.db. Fermez ce programme, puis cliquez sur « Réessayer ».",
    );

    await released;
    await retryReachesLogin();
  }, 120_000);
});
