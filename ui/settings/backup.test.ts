// The backup export on the real host: save dialog, every table, the file.
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync, writeSync } from "node:fs";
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
  return {
    ...(await import("./backup")),
    ...(await import("./restore")),
    ...(await import("../db/access")),
    ...(await import("../shell/accounts/login")),
  };
}

beforeAll(async () => {
  host = await startTestHost();
  folder = mkdtempSync(join(tmpdir(), "zanvek-backup-"));
});

afterAll(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

const fileOrder =
  "settings categories suppliers customers products purchases purchase_items sales sale_items expenses " +
  "credit_payments customer_debts debt_payments stock_movements stock_counts stock_count_items employees " +
  "payroll_fields payslips payslip_items payroll_rates duty_schedules user_accounts";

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
    // The order the file promises, written out rather than taken from the schema.
    expect(Object.keys(file.tables)).toEqual(fileOrder.split(" "));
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

  // The file below was made by the page's own builder (JSON.stringify of the
  // rows as the SQL service read them) before the host took the writing over:
  // reals of every form, -0, control characters, quotes, typographic letters.
  it("writes byte for byte the file the page used to write, once that file is restored", async () => {
    const page = await freshPage();
    await page.loginAccount("gerant", "premier-mdp");
    const made = join(import.meta.dirname, "fixtures", "page-made-backup.json");
    host.scriptOpen([made]);
    host.scriptMessage(true);
    expect(await page.restoreBackup({ notify: vi.fn() })).toBe(true);

    const path = join(folder, "apres-restauration.json");
    host.scriptSave(path);
    expect(await page.exportBackup()).toBe(path);
    const stamp = /"created_at": "[^"]*"/;
    const expected = readFileSync(made, "utf8").replace(stamp, "");
    expect(readFileSync(path, "utf8").replace(stamp, "")).toBe(expected);
  });

  it("reads and writes nothing when the save dialog is cancelled", async () => {
    const page = await freshPage();
    const before = readdirSync(folder);
    host.scriptSave(null);
    expect(await page.exportBackup()).toBeNull();
    expect(readdirSync(folder)).toEqual(before);
  });

  it("takes in the writes made while the dialog was open, and leaves no partial file", async () => {
    const page = await freshPage();
    const path = join(folder, "apres-ecritures.json");
    host.scriptSave(path);
    const exported = page.exportBackup();
    await page.writeOne("INSERT INTO expenses (date,category,label,amount) VALUES ($1,$2,$3,$4)", [
      "2025-03-01",
      "Loyer",
      "Mars",
      150000,
    ]);
    expect(await exported).toBe(path);
    const file = JSON.parse(readFileSync(path, "utf8"));
    expect(file.tables.expenses).toEqual(expect.arrayContaining([expect.objectContaining({ label: "Mars", amount: 150000 })]));
    expect(readdirSync(folder).filter((name) => name.endsWith(".partiel"))).toEqual([]);
  });

  it("clears the partial file a killed backup left beside the chosen path", async () => {
    const page = await freshPage();
    const path = join(folder, "apres-coupure.json");
    writeFileSync(`${path}.partiel`, '{\n  "app": "ZANVEK_OFFLINE",\n  "tab');
    host.scriptSave(path);
    expect(await page.exportBackup()).toBe(path);
    expect(JSON.parse(readFileSync(path, "utf8")).app).toBe("ZANVEK_OFFLINE");
    expect(existsSync(`${path}.partiel`)).toBe(false);
  });

  it("refuses in French to back up a damaged database, and leaves no file behind", async () => {
    const damaged = await startTestHost();
    try {
      const page = await freshPage();
      await page.writeOne("INSERT INTO customers (name) VALUES ($1)", ["Rakoto"]);
      const [{ rootpage }] = await page.selectRows<{ rootpage: number }>("SELECT rootpage FROM sqlite_master WHERE name = 'customers'");
      const [{ page_size: pageSize }] = await page.selectRows<{ page_size: number }>("PRAGMA page_size");
      await page.selectRows("PRAGMA wal_checkpoint(TRUNCATE)");
      // The first bytes of the table's page: its kind, which no page may have.
      const file = openSync(join(damaged.dataDir, "zanvek.db"), "r+");
      writeSync(file, Buffer.alloc(32, 0xff), 0, 32, (rootpage - 1) * pageSize);
      closeSync(file);

      const path = join(folder, "base-endommagee.json");
      writeFileSync(`${path}.partiel`, "reste d’une sauvegarde coupée");
      damaged.scriptSave(path);
      await expect(page.exportBackup()).rejects.toBe(
        "La base de données est endommagée : restaurez la dernière sauvegarde. (database disk image is malformed)",
      );
      expect(existsSync(path)).toBe(false);
      expect(existsSync(`${path}.partiel`)).toBe(false);
    } finally {
      await damaged.close();
      globalThis.__ZANVEK__ = host.bridge;
    }
  });
});
