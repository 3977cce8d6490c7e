// The backup export on the real host: save dialog, every table, the file.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost;
let folder: string;

async function freshPage() {
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  return { ...(await import("./backup")), ...(await import("../db/access")) };
}

beforeAll(async () => {
  host = await startTestHost();
  folder = mkdtempSync(join(tmpdir(), "zanvek-backup-"));
});

afterAll(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

describe("exportBackup", () => {
  it("writes every table, accounts included, as two-space JSON to the chosen path", async () => {
    const page = await freshPage();
    await page.writeOne("INSERT INTO customers (name,phone) VALUES ($1,$2)", ["Rasoa « l’aînée »", "034 00 000 00"]);
    const path = join(folder, "sauvegarde.json");
    host.scriptSave(path);
    expect(await page.exportBackup({ closeRequest: true })).toBe(path);

    const text = readFileSync(path, "utf8");
    expect(text.startsWith('{\n  "app": "ZANVEK_OFFLINE",\n  "version": 7,\n  "created_at": "')).toBe(true);
    expect(text.endsWith("}")).toBe(true);
    expect(text).toContain("Rasoa « l’aînée »");
    const file = JSON.parse(text);
    expect(Object.keys(file)).toEqual(["app", "version", "created_at", "tables"]);
    expect(file.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(Object.keys(file.tables)).toEqual([...page.backupTables]);
    expect(Object.keys(file.tables)).toHaveLength(23);
    // The order the file promises, written out rather than taken from the schema.
    expect(Object.keys(file.tables)).toEqual(
      ("settings categories suppliers customers products purchases purchase_items sales sale_items expenses " +
        "credit_payments customer_debts debt_payments stock_movements stock_counts stock_count_items employees " +
        "payroll_fields payslips payslip_items payroll_rates duty_schedules user_accounts").split(" "),
    );
    expect(file.tables.customers).toEqual([
      expect.objectContaining({ id: 1, name: "Rasoa « l’aînée »", phone: "034 00 000 00" }),
    ]);
    expect(file.tables.sales).toEqual([]);
    expect(file.tables.user_accounts).toHaveLength(3);
    expect(Object.keys(file.tables.user_accounts[0])).toEqual(
      expect.arrayContaining(["password_hash", "password_salt", "secret_answer_hash", "secret_answer_salt"]),
    );
    expect(text).toBe(JSON.stringify(file, null, 2));
  });

  it("reads and writes nothing when the save dialog is cancelled", async () => {
    const page = await freshPage();
    const before = readdirSync(folder);
    host.scriptSave(null);
    expect(await page.exportBackup()).toBeNull();
    expect(readdirSync(folder)).toEqual(before);
  });

  it("takes its snapshot after the writes queued before it", async () => {
    const page = await freshPage();
    const path = join(folder, "apres-ecritures.json");
    host.scriptSave(path);
    const write = page.writeOne("INSERT INTO expenses (date,category,label,amount) VALUES ($1,$2,$3,$4)", [
      "2025-03-01",
      "Loyer",
      "Mars",
      150000,
    ]);
    const built = page.buildBackup();
    await write;
    const backup = await built;
    expect(backup.tables.expenses).toEqual([expect.objectContaining({ label: "Mars", amount: 150000 })]);
    expect(await page.exportBackup()).toBe(path);
  });
});
