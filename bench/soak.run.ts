// A day's work in the real window (see bench/soak.sh): sales whose receipts
// are saved through the GTK save dialog in 58 mm, 80 mm and A4, idle spells
// after a receipt, and with SOAK_MIXED=1 cancelled dialogs, backups and the
// close questions. Prints figures; asserts nothing but that it could run.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { eventually } from "../e2e/eventually";
import { hostProcess, pageProcess, residentKiB } from "../e2e/pageProcess";
import { accountOf, databaseIn, firstLogin, giveFirstPasswords } from "../e2e/pharmacy";
import { hostBinary, isolatedHome, Session } from "../e2e/webdriver";
import { findWindow, requestClose, visibleWindow } from "../e2e/x11";

const salesToMake = Number(process.env.SOAK_SALES ?? 2000);
const mixed = process.env.SOAK_MIXED === "1";
const receiptModes = ["Thermique58", "Thermique80", "A4"] as const;
const receiptDialog = "MESSAGE IMPORTANT - Enregistrer le PDF";
const question = "MESSAGE IMPORTANT";
// The fault seen in the field came about 30 s after a saved 58 mm ticket.
const idleMs = Number(process.env.SOAK_IDLE_MS ?? 40_000);

type Answer = { type: string } | "ok" | "cancel";

const pause = (ms: number) => new Promise((wait) => setTimeout(wait, ms));
const xdotool = (...args: string[]) => execFileSync("xdotool", args, { stdio: "ignore" });

// Answers the native dialog titled `title` as a person would.
async function answer(title: string, how: Answer): Promise<void> {
  const id = await eventually(() => visibleWindow(title), (found) => found !== "", 30_000);
  if (id === "") throw new Error(`no dialog "${title}"`);
  xdotool("windowfocus", "--sync", id);
  await pause(300);
  if (typeof how === "object") {
    xdotool("key", "ctrl+a");
    xdotool("type", "--delay", "5", how.type);
  }
  const key = how === "cancel" ? "Escape" : "Return";
  for (let attempt = 0; attempt < 40 && visibleWindow(title) === id; attempt++) {
    if (attempt % 4 === 0) {
      try {
        xdotool("windowfocus", "--sync", id);
        xdotool("key", key);
      } catch {
        // Gone between the look and the key: answered.
      }
    }
    await pause(250);
  }
  if (visibleWindow(title) === id) throw new Error(`dialog "${title}" still open`);
}

function megabytes(kib: number): string {
  return (kib / 1024).toFixed(1);
}

it("runs a day's work and prints its figures", async () => {
  const { home, env } = isolatedHome();
  const exitFile = join(home, "exit-status");
  const database = databaseIn(home);
  const out = join(home, "documents");
  mkdirSync(out);
  const manager = accountOf("manager");
  const figures = { sales: 0, receipts: 0, cancelled: 0, backups: 0, closeQuestions: 0, hostCrashes: 0, pageCrashes: 0 };
  const started = Date.now();

  const start = () =>
    Session.start(
      { ...env, ZANVEK_HOST_BINARY: hostBinary, ZANVEK_EXIT_FILE: exitFile },
      new URL("../e2e/record-exit.sh", import.meta.url).pathname,
    );
  let session = await start();
  await giveFirstPasswords(session);
  // Enough stock for the whole run.
  execFileSync("sqlite3", [database, "UPDATE products SET stock = 1000000 WHERE code = 'MED-001'"]);
  await firstLogin(session, manager);

  const login = async () => {
    await session.waitForText("Connexion", 60_000);
    await session.type(await session.field("Nom d’utilisateur"), manager.renamed);
    await session.type(await session.find(".password-field input"), `${manager.renamed}-secret`);
    await session.click(await session.button("Se connecter"));
    await session.waitFor("nav button.active", 60_000);
  };
  const goTo = async (page: string) => {
    await session.click(await session.findXPath(`//nav//button[normalize-space(.)="${page}"]`));
    await pause(200);
  };

  const sale = async (index: number) => {
    await goTo("Vente flash");
    const mode = receiptModes[index % receiptModes.length];
    await session.click(await session.waitForXPath(`//select/option[@value="${mode}"]`));
    await session.clickSeen(
      await session.waitForXPath(
        `//div[contains(@class, "product-tile")][b = "Paracétamol 500 mg"]//div[@class = "quick-formats"]/button[1]`,
      ),
    );
    await session.waitFor(".cart-item");
    await session.click(await session.find(".checkout-btn"));
    const path = join(out, `recu-${index}.pdf`);
    if (mixed && index % 5 === 3) {
      await answer(receiptDialog, "cancel");
      figures.cancelled++;
    } else {
      await answer(receiptDialog, { type: path });
      if (!(await eventually(() => existsSync(path), Boolean))) throw new Error(`no receipt at ${path}`);
      rmSync(path);
      figures.receipts++;
    }
    await eventually(() => session.findAll(".cart-item"), (items) => items.length === 0);
    figures.sales++;
  };

  const backup = async (index: number) => {
    await goTo("Configuration");
    await session.click(await session.waitForXPath(`//button[normalize-space(.)="Créer une sauvegarde"]`));
    const path = join(out, `sauvegarde-${index}.json`);
    await answer("MESSAGE IMPORTANT - Sauvegarde complète", { type: path });
    if (!(await eventually(() => existsSync(path), Boolean))) throw new Error(`no backup at ${path}`);
    rmSync(path);
    figures.backups++;
  };

  // The close button, then: backup? yes; save dialog cancelled; close anyway? no.
  const closeQuestions = async () => {
    requestClose(findWindow("ZANVEK OFFLINE"));
    await answer(question, "ok");
    await answer("MESSAGE IMPORTANT - Sauvegarde avant fermeture", "cancel");
    await answer(question, "cancel");
    figures.closeQuestions++;
    figures.cancelled += 2;
  };

  // A failure is a crash when the host or its page process went away.
  const recover = async (failure: unknown, host: number, page: number) => {
    if (existsSync(exitFile)) {
      figures.hostCrashes++;
      console.log(`host ended (status ${readFileSync(exitFile, "utf8").trim()}) after ${figures.sales} sales`);
    } else if (pageProcess(host) !== page) {
      figures.pageCrashes++;
      console.log(`page process ended after ${figures.sales} sales`);
    } else {
      mkdirSync("test-artifacts", { recursive: true });
      execFileSync("import", ["-window", "root", "test-artifacts/soak-failure.png"]);
      console.log(execFileSync("sh", ["-c", "for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname $w; done"], { encoding: "utf8" }));
      throw failure;
    }
    await session.close().catch(() => undefined);
    rmSync(exitFile, { force: true });
    session = await start();
    await login();
  };

  const memory = () => {
    const host = hostProcess(findWindow("ZANVEK OFFLINE"));
    return { host: residentKiB(host), page: residentKiB(pageProcess(host)) };
  };

  let first: { host: number; page: number } | undefined;
  for (let index = 0; figures.sales < salesToMake; index++) {
    const host = hostProcess(findWindow("ZANVEK OFFLINE"));
    const page = pageProcess(host);
    try {
      await sale(index);
      if (index === 0 || (mixed && index % 25 === 0)) await pause(idleMs);
      if (mixed && index % 10 === 4) await backup(index);
      if (mixed && index % 10 === 9) await closeQuestions();
    } catch (failure) {
      await recover(failure, host, page);
    }
    if (index === 0) first = memory();
    if (figures.sales % 100 === 0) console.log(`${figures.sales} sales, ${((Date.now() - started) / 60_000).toFixed(1)} min`);
  }
  const last = memory();
  const stored = execFileSync("sqlite3", [database, "SELECT count(*) FROM sales"], { encoding: "utf8" }).trim();

  // Closing ends the process with status 0.
  await session.execute(`window.__ZANVEK__.invoke("force_exit_app"); return null;`).catch(() => undefined);
  const status = await eventually(
    () => (existsSync(exitFile) ? readFileSync(exitFile, "utf8").trim() : ""),
    (text) => text !== "",
  );
  await session.close().catch(() => undefined);

  const span = Math.max(figures.sales - 1, 1);
  const growth = (before: number, after: number) => megabytes(((after - before) * 1000) / span);
  console.log(
    [
      `build: ${process.env.ZANVEK_BUILD_DIR ?? "build"}${mixed ? ", mixed" : ""}; ${((Date.now() - started) / 60_000).toFixed(1)} min`,
      `sales: ${figures.sales} (stored ${stored}); receipts saved: ${figures.receipts}; dialogs cancelled: ${figures.cancelled}; ` +
        `backups: ${figures.backups}; close questions: ${figures.closeQuestions}`,
      `crashes: host ${figures.hostCrashes}, page process ${figures.pageCrashes}; exit status at the end: ${status}`,
      `host RSS: ${megabytes(first?.host ?? 0)} → ${megabytes(last.host)} MiB (${growth(first?.host ?? 0, last.host)} MiB per 1,000 sales)`,
      `page process RSS: ${megabytes(first?.page ?? 0)} → ${megabytes(last.page)} MiB (${growth(first?.page ?? 0, last.page)} MiB per 1,000 sales)`,
    ].join("\n"),
  );
});
