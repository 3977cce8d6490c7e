// Restoring a backup file on the real host: every table replaced in one
// transaction, the accounts kept when the file brings none, and a bad file
// refused with the database left as it was.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import { recordDialogs } from "./recordedDialogs";

let host: TestHost;

async function freshPage() {
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  return { ...(await import("./backup")), ...(await import("./restore")), ...(await import("../db/access")) };
}

type Page = Awaited<ReturnType<typeof freshPage>>;

async function snapshot(page: Page) {
  return (await page.buildBackup()).tables;
}

function fileOf(value: unknown): Blob {
  return new Blob([typeof value === "string" ? value : JSON.stringify(value)]);
}

// The one question a restore may ask, before anything is written.
const question = {
  command: "dialog|message",
  args: {
    message: "Cette restauration remplacera toutes les données actuelles. Continuer ?",
    title: "MESSAGE IMPORTANT",
    kind: "warning",
    buttons: "ok_cancel",
  },
};

async function restore(page: Page, file: Blob | undefined) {
  const notify = vi.fn();
  const reload = vi.fn(async () => undefined);
  const dialogs = recordDialogs();
  try {
    const restored = await page.restoreBackup(file, { notify, reload });
    return { restored, notices: notify.mock.calls, reloads: reload.mock.calls.length, questions: dialogs.requests };
  } finally {
    dialogs.stop();
  }
}

// Rows that refer to each other; already there after an earlier test, they stay.
async function fillSomeData(page: Page) {
  await page.writeBatch([
    { sql: "INSERT OR IGNORE INTO customers (id,name,phone) VALUES (7,'Rakoto','034')", params: [] },
    {
      sql: "INSERT OR IGNORE INTO sales (id,reference,customer_id,date,total,paid,status) VALUES (40,'VTE-40',7,'2025-03-01',5000,1000,'Crédit')",
      params: [],
    },
    { sql: "INSERT OR IGNORE INTO credit_payments (sale_id,date,amount) VALUES (40,'2025-03-02',1000)", params: [] },
    {
      sql: "INSERT OR IGNORE INTO employees (id,employee_code,last_name,first_name) VALUES (12,'EMP-12','Rabe','Hery')",
      params: [],
    },
    {
      sql: "INSERT OR IGNORE INTO duty_schedules (reference,start_date,end_date,employee_id,notes) VALUES ('GARDE-1','2025-03-01','2025-03-07',12,'Clé « A »')",
      params: [],
    },
    { sql: "INSERT OR IGNORE INTO categories (id,name) VALUES (50,'Dermatologie')", params: [] },
  ]);
}

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  await host.close();
});

describe("restoreBackup", () => {
  it("empties every table and fills it again with the file's rows and ids, after OK", async () => {
    const page = await freshPage();
    await fillSomeData(page);
    const text = page.backupText(await page.buildBackup());
    const saved = await snapshot(page);

    // Changes made after the backup, in tables with and without references.
    await page.writeBatch([
      { sql: "DELETE FROM duty_schedules", params: [] },
      { sql: "INSERT INTO customers (name) VALUES ('Après la sauvegarde')", params: [] },
      { sql: "UPDATE settings SET value='Autre nom' WHERE key='pharmacy_name'", params: [] },
      { sql: "DELETE FROM categories WHERE name='Vitamines'", params: [] },
      { sql: "INSERT INTO expenses (date,category,label,amount) VALUES ('2025-04-01','Loyer','Avril',1)", params: [] },
    ]);

    host.scriptMessage(true);
    const first = await restore(page, fileOf(text));
    expect(first).toEqual({ restored: true, notices: [["Restauration terminée avec succès."]], reloads: 1, questions: [question] });
    expect(await snapshot(page)).toEqual(saved);
    expect((await snapshot(page)).customers).toEqual([expect.objectContaining({ id: 7, name: "Rakoto" })]);

    host.scriptMessage(true);
    expect((await restore(page, fileOf(text))).restored).toBe(true);
    expect(await snapshot(page)).toEqual(saved);
  });

  it("sends the deletes children first, then the inserts parents first, with the file's values as parameters", async () => {
    const page = await freshPage();
    const statements = page.restoreStatements({
      tables: {
        duty_schedules: [{ id: 3, reference: "G", start_date: "2025-01-01", end_date: "2025-01-07", employee_id: 2, extra: "ignoré" }],
        employees: [{ employee_code: "E2", id: 2, last_name: "Rabe" }],
        user_accounts: [],
      },
    });
    expect(statements.slice(0, 22).map((s) => s.sql)).toEqual(
      page.restoreDeleteOrder.filter((t) => t !== "user_accounts").map((t) => `DELETE FROM ${t}`),
    );
    expect(statements.slice(22)).toEqual([
      { sql: "INSERT INTO employees (employee_code,id,last_name) VALUES ($1,$2,$3)", params: ["E2", 2, "Rabe"] },
      {
        sql: "INSERT INTO duty_schedules (id,reference,start_date,end_date,employee_id) VALUES ($1,$2,$3,$4,$5)",
        params: [3, "G", "2025-01-01", "2025-01-07", 2],
      },
    ]);
    expect(page.restoreDeleteOrder).toEqual(
      ("user_accounts duty_schedules payslip_items payslips payroll_fields payroll_rates employees " +
        "stock_count_items stock_counts stock_movements debt_payments customer_debts credit_payments expenses " +
        "sale_items sales purchase_items purchases products customers suppliers categories settings").split(" "),
    );
  });

  it.each([
    ["missing", {}],
    ["not a list", { user_accounts: "aucun" }],
    ["an empty list", { user_accounts: [] }],
  ])("keeps the accounts and empties the rest when the file's accounts are %s", async (_case, tables) => {
    const page = await freshPage();
    await fillSomeData(page);
    const accounts = (await snapshot(page)).user_accounts;
    expect(accounts).toHaveLength(3);

    host.scriptMessage(true);
    expect((await restore(page, fileOf({ app: "ZANVEK_OFFLINE", tables }))).restored).toBe(true);
    const after = await snapshot(page);
    expect(after.user_accounts).toEqual(accounts);
    for (const table of page.backupTables.filter((name) => name !== "user_accounts")) {
      expect(after[table], table).toEqual([]);
    }
  });

  it("replaces every account when the file brings one, and gives a row without id a new one", async () => {
    const page = await freshPage();
    const [manager] = (await snapshot(page)).user_accounts.filter((account) => account.role === "manager");
    host.scriptMessage(true);
    const file = {
      app: "ZANVEK_OFFLINE",
      version: 6,
      tables: { user_accounts: [{ ...manager, full_name: "Gérant restauré" }], categories: [{ name: "Seule", newer: 1 }] },
    };
    expect((await restore(page, fileOf(file))).restored).toBe(true);
    const after = await snapshot(page);
    expect(after.user_accounts).toEqual([{ ...manager, full_name: "Gérant restauré" }]);
    expect(after.categories).toEqual([{ id: expect.any(Number), name: "Seule" }]);
  });

  const prefix = "Restauration impossible : ";
  const good = { app: "ZANVEK_OFFLINE", version: 7 };
  // [case, file text or value, whether the question comes first, expected reason (RegExp for the parser's)]
  const refusals: [string, unknown, boolean, string | RegExp][] = [
    ["not JSON", "{ pas du json", false, /.+/],
    ["JSON null", "null", false, "Fichier incompatible"],
    ["another application", { app: "AUTRE", tables: {} }, false, "Fichier incompatible"],
    ["the name in other letters", { app: "zanvek_offline", tables: {} }, false, "Fichier incompatible"],
    ["no tables", { ...good }, false, "Fichier incompatible"],
    ["tables null", { ...good, tables: null }, false, "Fichier incompatible"],
    ["tables 0", { ...good, tables: 0 }, false, "Fichier incompatible"],
    ["tables false", { ...good, tables: false }, false, "Fichier incompatible"],
    ["tables empty text", { ...good, tables: "" }, false, "Fichier incompatible"],
    ["tables a list", { ...good, tables: [{ settings: [] }] }, false, "Fichier incompatible"],
    ["an entry that is not a list", { ...good, tables: { categories: { name: "x" } } }, true, "la table categories du fichier n’est pas une liste"],
    ["a row that is not an object", { ...good, tables: { customers: ["Rakoto"] } }, true, "une ligne de la table customers n’est pas un objet"],
    ["a row naming no known column", { ...good, tables: { customers: [{ nom: "Rakoto" }] } }, true, "une ligne de la table customers ne nomme aucune colonne connue"],
    ["a value that is an object", { ...good, tables: { customers: [{ name: { __lastInsertId: 0 } }] } }, true, "Type de paramètre SQLite non pris en charge"],
    ["a repeated id", { ...good, tables: { categories: [{ id: 1, name: "A" }, { id: 1, name: "B" }] } }, true, "UNIQUE constraint failed: categories.id"],
    ["a category without name", { ...good, tables: { categories: [{ id: 1 }] } }, true, "NOT NULL constraint failed: categories.name"],
    ["a sale line without its sale", { ...good, tables: { sale_items: [{ sale_id: 99, product_id: 1, product_name: "x", quantity: 1, unit_price: 1, total: 1 }] } }, true, "FOREIGN KEY constraint failed"],
  ];

  it.each(refusals)("refuses %s and changes nothing", async (_case, file, asks, reason) => {
    const page = await freshPage();
    await fillSomeData(page);
    const before = await snapshot(page);
    if (asks) host.scriptMessage(true);
    const outcome = await restore(page, fileOf(file));
    expect(outcome.restored).toBe(false);
    expect(outcome.reloads).toBe(0);
    expect(outcome.questions).toEqual(asks ? [question] : []);
    expect(outcome.notices).toHaveLength(1);
    const [message, type] = outcome.notices[0];
    expect(type).toBe("error");
    if (typeof reason === "string") expect(message).toBe(prefix + reason);
    else expect(message.slice(prefix.length)).toMatch(reason);
    expect(message.startsWith(prefix)).toBe(true);
    expect(await snapshot(page)).toEqual(before);
  });

  it("changes nothing and says nothing when the question is answered Cancel", async () => {
    const page = await freshPage();
    const before = await snapshot(page);
    host.scriptMessage(false);
    expect(await restore(page, fileOf({ app: "ZANVEK_OFFLINE", tables: {} }))).toEqual({
      restored: false,
      notices: [],
      reloads: 0,
      questions: [question],
    });
    expect(await snapshot(page)).toEqual(before);
  });

  it("reads the file as UTF-8 without its byte-order mark", async () => {
    const page = await freshPage();
    const bytes = new TextEncoder().encode(`\uFEFF${JSON.stringify({ app: "ZANVEK_OFFLINE", tables: { categories: [{ id: 4, name: "Hygiène ’" }] } })}`);
    host.scriptMessage(true);
    expect((await restore(page, new Blob([bytes]))).restored).toBe(true);
    expect((await snapshot(page)).categories).toEqual([{ id: 4, name: "Hygiène ’" }]);
  });

  it("does nothing when no file was picked", async () => {
    const page = await freshPage();
    expect(await restore(page, undefined)).toEqual({ restored: false, notices: [], reloads: 0, questions: [] });
  });
});
