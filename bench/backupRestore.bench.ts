// Backup and restore of the generated pharmacy by the host, against raw
// baselines measured in the same run: `sqlite3 -json` reading every table for
// the backup, one plain SQL transaction copying every table for the restore.
// Prints times, the file's size and the host's peak memory; asserts nothing.
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { firstAccounts } from "../e2e/pharmacy";
import { startTestHost, type TestHost } from "../ui/testing/host";
import { pharmacyDatabase } from "./pharmacy";
import { figure } from "./window";

const tables = (
  "settings categories suppliers customers products purchases purchase_items sales sale_items expenses " +
  "credit_payments customer_debts debt_payments stock_movements stock_counts stock_count_items employees " +
  "payroll_fields payslips payslip_items payroll_rates duty_schedules user_accounts"
).split(" ");

const manager = firstAccounts.find((account) => account.role === "manager");

// Peak resident memory of a process so far, in MB.
function peakMb(pid: number | undefined): number {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const kb = Number(/VmHWM:\s+(\d+) kB/.exec(status)?.[1] ?? Number.NaN);
  return kb / 1024;
}

function timed(work: () => void): number {
  const started = performance.now();
  work();
  return performance.now() - started;
}

async function timedAsync(work: () => Promise<unknown>): Promise<number> {
  const started = performance.now();
  await work();
  return performance.now() - started;
}

// A host on a copy of `db`, logged in as the manager.
async function hostOn(db: string): Promise<TestHost> {
  const dataDir = mkdtempSync(join(tmpdir(), "zanvek-backup-bench-"));
  copyFileSync(db, join(dataDir, "zanvek.db"));
  const host = await startTestHost({ dataDir });
  await host.bridge.invoke("account|login", { username: manager?.username, password: manager?.first });
  return host;
}

function rawJsonMs(db: string): number {
  return timed(() => {
    for (const table of tables) {
      execFileSync("sqlite3", ["-json", db, `SELECT * FROM ${table}`], { stdio: ["ignore", "ignore", "inherit"], maxBuffer: 1 << 30 });
    }
  });
}

function rawRestoreMs(target: string, source: string): number {
  const script = [
    `ATTACH '${source}' AS source;`,
    "PRAGMA foreign_keys = ON;",
    "BEGIN IMMEDIATE;",
    "PRAGMA defer_foreign_keys = ON;",
    ...[...tables].reverse().map((table) => `DELETE FROM main.${table};`),
    ...tables.map((table) => `INSERT INTO main.${table} SELECT * FROM source.${table};`),
    "COMMIT;",
  ].join("\n");
  return timed(() => execFileSync("sqlite3", [target], { input: script, stdio: ["pipe", "ignore", "inherit"] }));
}

it.each([[1], [3]])("prints backup and restore of %i year(s) of sales against their raw baselines", async (years) => {
  const db = await pharmacyDatabase({ medicines: 20_000, years });
  const work = mkdtempSync(join(tmpdir(), "zanvek-backup-files-"));
  try {
    const file = join(work, "sauvegarde.json");
    const raw = rawJsonMs(db);
    const writer = await hostOn(db);
    writer.scriptSave(file);
    await writer.bridge.invoke("dialog|save", { title: "", defaultPath: "", filters: [] });
    const backupMs = await timedAsync(() => writer.bridge.invoke("backup|write", { path: file }));
    const backupPeak = peakMb(writer.pid);
    await writer.close();
    const size = statSync(file).size / 1024 / 1024;
    console.log(figure(`${years} y: backup by the host (${size.toFixed(0)} MB file)`, backupMs, raw) + `, host peak ${backupPeak.toFixed(0)} MB`);

    const rawCopy = join(work, "brut.db");
    copyFileSync(db, rawCopy);
    const rawRestore = rawRestoreMs(rawCopy, db);
    const restorer = await hostOn(db);
    restorer.scriptOpen([file]);
    await restorer.bridge.invoke("dialog|open", { title: "", filters: [] });
    const checkMs = await timedAsync(() => restorer.bridge.invoke("backup|check", { path: file }));
    const restoreMs = await timedAsync(() => restorer.bridge.invoke("backup|restore", { path: file }));
    const restorePeak = peakMb(restorer.pid);
    await restorer.close();
    console.log(figure(`${years} y: check of the file before the question`, checkMs));
    console.log(figure(`${years} y: restore by the host`, restoreMs, rawRestore) + `, host peak ${restorePeak.toFixed(0)} MB`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});
