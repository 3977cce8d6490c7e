// Restoring a backup file on the real host: the whole file checked before the
// question, every table replaced in one transaction, the accounts kept when the
// file brings none, a bad file refused with the database left as it was, and
// only the manager allowed; a database damaged on disk mended, and lines whose
// parent is gone brought back as they were.
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { damagePage, type Damage } from "../testing/damage";
import { startTestHost, type TestHost } from "../testing/host";
import { recordDialogs } from "./testing/recordedDialogs";

let host: TestHost;
let folder: string;
let files = 0;

const fileOrder = (
  "settings categories suppliers customers products purchases purchase_items sales sale_items expenses " +
  "credit_payments customer_debts debt_payments stock_movements stock_counts stock_count_items employees " +
  "payroll_fields payslips payslip_items payroll_rates duty_schedules user_accounts"
).split(" ");

// A newly loaded page, logged in under `username` (the seeded accounts share
// one first password here).
async function freshPage(username = "gerant") {
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  const page = {
    ...(await import("./backup")),
    ...(await import("./restore")),
    ...(await import("../db/access")),
    ...(await import("../shell/accounts/login")),
    ...(await import("../shell/accounts/sessionEnd")),
  };
  await page.loginAccount(username, "premier-mdp");
  return page;
}

type Page = Awaited<ReturnType<typeof freshPage>>;

async function snapshot(page: Page) {
  const tables: Record<string, unknown[]> = {};
  for (const table of fileOrder) tables[table] = await page.selectRows(`SELECT * FROM ${table}`);
  return tables;
}

// The file as the user would pick it: bytes on disk.
function fileOf(value: unknown): string {
  const path = join(folder, `fichier-${++files}.json`);
  writeFileSync(path, value instanceof Uint8Array || typeof value === "string" ? value : JSON.stringify(value));
  return path;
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

async function restore(page: Page, path: string | undefined) {
  const notify = vi.fn();
  const reload = vi.fn(async () => undefined);
  const ended = vi.fn();
  const stopListening = page.onSessionEnded(ended);
  host.scriptOpen(path === undefined ? [] : [path]);
  const dialogs = recordDialogs();
  try {
    const restored = await page.restoreBackup({ notify, reload });
    return {
      restored,
      notices: notify.mock.calls,
      reloads: reload.mock.calls.length,
      questions: dialogs.requests.filter((request) => request.command === "dialog|message"),
      sessionEnded: ended.mock.calls.length > 0,
    };
  } finally {
    dialogs.stop();
    stopListening();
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
  folder = mkdtempSync(join(tmpdir(), "zanvek-restore-"));
});

afterAll(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

describe("restoreBackup", () => {
  it("empties every table and fills it again with the file's rows and ids, after OK", async () => {
    const page = await freshPage();
    await fillSomeData(page);
    const saved = await snapshot(page);
    const made = join(folder, "avant.json");
    host.scriptSave(made);
    await page.exportBackup();

    // Changes made after the backup, in tables with and without references.
    await page.writeBatch([
      { sql: "DELETE FROM duty_schedules", params: [] },
      { sql: "INSERT INTO customers (name) VALUES ('Après la sauvegarde')", params: [] },
      { sql: "UPDATE settings SET value='Autre nom' WHERE key='pharmacy_name'", params: [] },
      { sql: "DELETE FROM categories WHERE name='Vitamines'", params: [] },
      { sql: "INSERT INTO expenses (date,category,label,amount) VALUES ('2025-04-01','Loyer','Avril',1)", params: [] },
    ]);

    host.scriptMessage(true);
    const first = await restore(page, made);
    expect(first).toEqual({
      restored: true,
      notices: [["Restauration terminée avec succès."]],
      reloads: 1,
      questions: [question],
      sessionEnded: true,
    });
    expect(await snapshot(page)).toEqual(saved);
    expect((await snapshot(page)).customers).toEqual([expect.objectContaining({ id: 7, name: "Rakoto" })]);

    // The file replaced the accounts: the session has ended, a new login is needed.
    expect((await restore(page, made)).notices).toEqual([
      ["Restauration impossible : Seul le gérant peut restaurer une sauvegarde.", "error"],
    ]);
    await page.loginAccount("gerant", "premier-mdp");
    host.scriptMessage(true);
    expect((await restore(page, made)).restored).toBe(true);
    expect(await snapshot(page)).toEqual(saved);
  });

  it("takes the tables in any order, passing over members that are no column", async () => {
    const page = await freshPage();
    host.scriptMessage(true);
    const outcome = await restore(
      page,
      fileOf({
        tables: {
          duty_schedules: [{ id: 3, reference: "G", start_date: "2025-01-01", end_date: "2025-01-07", employee_id: 2, extra: "ignoré" }],
          employees: [{ employee_code: "E2", id: 2, last_name: "Rabe", futur: { a: [1] } }],
          inconnue: [{ id: 1 }],
        },
        app: "ZANVEK_OFFLINE",
      }),
    );
    expect(outcome).toMatchObject({ restored: true, sessionEnded: false });
    const after = await snapshot(page);
    expect(after.employees).toEqual([expect.objectContaining({ id: 2, employee_code: "E2", last_name: "Rabe" })]);
    expect(after.duty_schedules).toEqual([expect.objectContaining({ id: 3, reference: "G", employee_id: 2 })]);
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
    for (const table of fileOrder.filter((name) => name !== "user_accounts")) {
      expect(after[table], table).toEqual([]);
    }
  });

  it("replaces every account when the file brings one, and gives a row without id a new one", async () => {
    const page = await freshPage();
    const [manager] = (await page.selectRows("SELECT * FROM user_accounts WHERE role='manager'"));
    host.scriptMessage(true);
    const file = {
      app: "ZANVEK_OFFLINE",
      version: 6,
      tables: { user_accounts: [{ ...manager, full_name: "Gérant restauré" }], categories: [{ name: "Seule", newer: 1 }] },
    };
    expect(await restore(page, fileOf(file))).toMatchObject({ restored: true, sessionEnded: true });
    const after = await snapshot(page);
    expect(after.user_accounts).toEqual([{ ...manager, full_name: "Gérant restauré" }]);
    expect(after.categories).toEqual([{ id: expect.any(Number), name: "Seule" }]);
  });

  const prefix = "Restauration impossible : ";
  // Every refusal of the file says what will work instead.
  const anotherBackup = " Choisissez une autre sauvegarde : ce fichier ne peut pas être restauré.";
  const good = { app: "ZANVEK_OFFLINE", version: 7 };
  const simpleValue = "ne tient pas une valeur simple (texte, nombre, booléen ou null)";
  // [case, file text or value, whether the question comes first, expected reason less the way on (RegExp for the parser's)]
  // Whatever the file itself gets wrong is found before the question; only
  // what the database refuses comes after it.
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
    ["an entry that is not a list", { ...good, tables: { categories: { name: "x" } } }, false, "la table categories du fichier n’est pas une liste"],
    ["a row that is not an object", { ...good, tables: { customers: ["Rakoto"] } }, false, "une ligne de la table customers n’est pas un objet"],
    ["a row naming no known column", { ...good, tables: { customers: [{ nom: "Rakoto" }] } }, false, "une ligne de la table customers ne nomme aucune colonne connue"],
    ["a value that is an object", { ...good, tables: { customers: [{ name: { __lastInsertId: 0 } }] } }, false, `la colonne name d’une ligne de la table customers ${simpleValue}`],
    ["a value that is a list", { ...good, tables: { customers: [{ id: 1 }, { name: ["Rakoto"] }] } }, false, `la colonne name d’une ligne de la table customers ${simpleValue}`],
    ["a bad row after the accounts", { ...good, tables: { user_accounts: [{ id: 1, role: "manager" }], sales: [{ x: 1 }] } }, false, "une ligne de la table sales ne nomme aucune colonne connue"],
    ["a table twice", { ...good, tables: { customers: [] } }, false, "la table customers figure deux fois dans le fichier"],
    ["a repeated id", { ...good, tables: { categories: [{ id: 1, name: "A" }, { id: 1, name: "B" }] } }, false, "l’id 1 figure deux fois dans la table categories"],
    ["a repeated settings key", { ...good, tables: { settings: [{ key: "phone", value: "1" }, { key: "phone", value: "2" }] } }, false, "la clé phone figure deux fois dans la table settings"],
    ["a category without name", { ...good, tables: { categories: [{ id: 1 }] } }, true, "Une valeur obligatoire manque"],
  ];

  it.each(refusals)("refuses %s and changes nothing", async (_case, file, asks, reason) => {
    const page = await freshPage();
    await fillSomeData(page);
    const before = await snapshot(page);
    if (asks) host.scriptMessage(true);
    const text = _case === "a table twice" ? '{"app":"ZANVEK_OFFLINE","tables":{"customers":[],"customers":[]}}' : file;
    const outcome = await restore(page, fileOf(text));
    expect(outcome.restored).toBe(false);
    expect(outcome.reloads).toBe(0);
    expect(outcome.questions).toEqual(asks ? [question] : []);
    expect(outcome.notices).toHaveLength(1);
    const [message, type] = outcome.notices[0];
    expect(type).toBe("error");
    if (typeof reason === "string") expect(message).toBe(`${prefix}${reason}.${anotherBackup}`);
    else expect(message.slice(prefix.length, -anotherBackup.length)).toMatch(reason);
    expect(message.endsWith(anotherBackup)).toBe(true);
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
      sessionEnded: false,
    });
    expect(await snapshot(page)).toEqual(before);
  });

  it("reads the file as UTF-8 without its byte-order mark", async () => {
    const page = await freshPage();
    const bytes = new TextEncoder().encode(`\uFEFF${JSON.stringify({ app: "ZANVEK_OFFLINE", tables: { categories: [{ id: 4, name: "Hygiène ’" }] } })}`);
    host.scriptMessage(true);
    expect((await restore(page, fileOf(bytes))).restored).toBe(true);
    expect((await snapshot(page)).categories).toEqual([{ id: 4, name: "Hygiène ’" }]);
  });

  it("does nothing when no file was picked", async () => {
    const page = await freshPage();
    expect(await restore(page, undefined)).toEqual({ restored: false, notices: [], reloads: 0, questions: [], sessionEnded: false });
  });

  it.each([["vendeur"], ["stock"]])("is refused to %s, before any question, and changes nothing", async (username) => {
    const page = await freshPage(username);
    await fillSomeData(page);
    const before = await snapshot(page);
    const outcome = await restore(page, fileOf({ app: "ZANVEK_OFFLINE", tables: {} }));
    expect(outcome).toEqual({
      restored: false,
      notices: [["Restauration impossible : Seul le gérant peut restaurer une sauvegarde.", "error"]],
      reloads: 0,
      questions: [],
      sessionEnded: false,
    });
    // Nor can the page go round the check by calling the host itself.
    const path = fileOf({ app: "ZANVEK_OFFLINE", tables: {} });
    host.scriptOpen([path]);
    await host.bridge.invoke("dialog|open", { title: "x", filters: [] });
    await expect(host.bridge.invoke("backup|restore", { path })).rejects.toBe("Seul le gérant peut restaurer une sauvegarde.");
    expect(await snapshot(page)).toEqual(before);
  });

  it("is refused once the session has ended, also after a logout", async () => {
    const page = await freshPage();
    await page.endSession();
    const outcome = await restore(page, fileOf({ app: "ZANVEK_OFFLINE", tables: {} }));
    expect(outcome.notices).toEqual([["Restauration impossible : Seul le gérant peut restaurer une sauvegarde.", "error"]]);
  });
});

// A newly started host on `dataDir` (a fresh folder when absent), in place of the running one.
async function restartHost(dataDir?: string) {
  await host.close();
  host = await startTestHost(dataDir === undefined ? {} : { dataDir });
}

const quickCheck = (page: Page) => page.selectRows("PRAGMA quick_check");

describe("a restore onto a database damaged on disk", () => {
  let template: string;
  let made: string;
  let saved: Record<string, unknown[]>;
  const pages: Record<string, number> = {};

  // A pharmacy with tables and indexes of several pages, its backup, and the
  // pages to damage; closed, so that the file holds every page.
  beforeAll(async () => {
    template = join(folder, "modele");
    mkdirSync(template);
    await restartHost(template);
    const page = await freshPage();
    await fillSomeData(page);
    await page.writeBatch([
      {
        sql:
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) " +
          "INSERT INTO sales (reference, customer_id, date, total, paid, status, notes) " +
          "SELECT 'VTE-D-' || i, 7, date('2025-01-01', '+' || (i % 400) || ' days'), i * 100, i * 100, 'Payée', 'Vente n° ' || i FROM n",
        params: [],
      },
    ]);
    made = join(folder, "derniere.json");
    host.scriptSave(made);
    await page.exportBackup();
    saved = await snapshot(page);
    const pageOf = async (sql: string) => Number(Object.values((await page.selectRows(sql))[0])[0]);
    const root = (name: string) => pageOf(`SELECT rootpage FROM sqlite_master WHERE name = '${name}'`);
    const leaf = (name: string) => pageOf(`SELECT max(pageno) FROM dbstat WHERE name = '${name}' AND pagetype = 'leaf'`);
    Object.assign(pages, {
      "table leaf": await leaf("sales"),
      "table root": await root("sales"),
      "index leaf": await leaf("idx_sales_date"),
      "index root": await root("idx_sales_date"),
      "accounts page": await root("user_accounts"),
      "settings page": await root("settings"),
    });
    // The roots chosen lead to leaves: their damage is not a leaf's.
    const [salesRoot, indexRoot] = [pages["table root"], pages["index root"]];
    expect(await page.selectRows(`SELECT DISTINCT pagetype FROM dbstat WHERE pageno IN (${salesRoot}, ${indexRoot})`)).toEqual([
      { pagetype: "internal" },
    ]);
    expect(await host.close()).toBe(0);
    host = await startTestHost();
  });

  const targets = ["table leaf", "table root", "index leaf", "index root", "accounts page", "settings page"];
  const damages: Damage[] = ["header", "zeroed", "random"];
  const cases = targets.flatMap((target) => damages.map((damage): [string, Damage] => [target, damage]));

  it.each(cases)("%s, %s: the last backup gives its data back exactly, at once and at the next start", async (target, damage) => {
    const dataDir = join(folder, `degat-${target.replace(" ", "-")}-${damage}`);
    mkdirSync(dataDir);
    copyFileSync(join(template, "zanvek.db"), join(dataDir, "zanvek.db"));
    await restartHost(dataDir);
    // The manager was logged in when the disk failed under the closed file.
    const page = await freshPage();
    await host.bridge.invoke("sql|close", {});
    expect(existsSync(join(dataDir, "zanvek.db-wal"))).toBe(false);
    damagePage(join(dataDir, "zanvek.db"), pages[target], damage);
    await host.bridge.invoke("sql|load", { db: "sqlite:zanvek.db" });
    expect(await quickCheck(page).catch((failure: unknown) => [String(failure)])).not.toEqual([{ quick_check: "ok" }]);

    host.scriptMessage(true);
    expect(await restore(page, made)).toMatchObject({ restored: true, notices: [["Restauration terminée avec succès."]] });
    expect(await snapshot(page)).toEqual(saved);
    expect(await quickCheck(page)).toEqual([{ quick_check: "ok" }]);
    expect(existsSync(join(dataDir, "zanvek.db.restauration"))).toBe(false);

    await restartHost(dataDir);
    const next = await freshPage();
    expect(await snapshot(next)).toEqual(saved);
    expect(await quickCheck(next)).toEqual([{ quick_check: "ok" }]);
  });
});

describe("a database file that SQLite stops loading while the page runs", () => {
  it("is set aside whole, the service's connections to it closed, and the interface starts again on the new file", async () => {
    const dataDir = join(folder, "plus-chargeable");
    mkdirSync(dataDir);
    await restartHost(dataDir);
    const page = await freshPage();
    await fillSomeData(page);
    const made = join(folder, "avant-degat.json");
    host.scriptSave(made);
    await page.exportBackup();
    const saved = await snapshot(page);
    // Everything in the file itself, then its header's magic bytes zeroed
    // under the service's open connections.
    await host.bridge.invoke("sql|close", {});
    await host.bridge.invoke("sql|load", { db: "sqlite:zanvek.db" });
    expect(await quickCheck(page)).toEqual([{ quick_check: "ok" }]);
    const database = join(dataDir, "zanvek.db");
    const bytes = readFileSync(database);
    bytes.fill(0, 0, 16);
    writeFileSync(database, bytes);

    const replace = vi.fn();
    vi.stubGlobal("window", { location: { pathname: "/index.html", replace } });
    try {
      host.scriptMessage(true);
      expect(await restore(page, made)).toMatchObject({ restored: true, notices: [], reloads: 0 });
    } finally {
      vi.unstubAllGlobals();
    }
    expect(replace.mock.calls).toEqual([["/index.html?restored"]]);
    await expect(page.selectRows("SELECT 1")).rejects.toBe("database sqlite:zanvek.db not loaded");
    const aside = readdirSync(dataDir).filter((name) => name.startsWith("zanvek-endommagee-"));
    expect(aside).toEqual([expect.stringMatching(/\.db$/), expect.stringMatching(/\.db-shm$/), expect.stringMatching(/\.db-wal$/)]);
    expect(readFileSync(join(dataDir, aside[0])).equals(bytes)).toBe(true);

    const next = await freshPage();
    expect(await snapshot(next)).toEqual(saved);
    expect(await quickCheck(next)).toEqual([{ quick_check: "ok" }]);
  });
});

describe("lines whose parent is gone", () => {
  it.each([
    [[], ""],
    [[{ table: "stock_count_items", lines: 1 }], "\n\n1 ligne du fichier renvoie à une fiche absente (stock_count_items : 1) ; elle sera restaurée telle quelle, comme dans la base sauvegardée."],
  ])("are named in the question: %j", async (orphans, note) => {
    const { restoreQuestion } = await import("./restore");
    expect(restoreQuestion(orphans)).toBe(`${question.args.message}${note}`);
  });

  it("come back with every row, on the same folder and on a new one, after a question that counts them", async () => {
    // A debts table made before its key existed: there, the customer who
    // owed could be deleted. Count lines have no key in any shape.
    const dataDir = join(folder, "ancienne-forme");
    mkdirSync(dataDir);
    await restartHost(dataDir);
    const { loadSqlDatabase } = await import("../platform");
    await (await loadSqlDatabase("sqlite:zanvek.db")).execute(
      "CREATE TABLE customer_debts (id INTEGER PRIMARY KEY AUTOINCREMENT, reference TEXT)",
    );
    const page = await freshPage();
    await fillSomeData(page);
    await page.writeBatch([
      { sql: "INSERT INTO customers (id, name) VALUES (8, 'Rasoa')", params: [] },
      {
        sql: "INSERT INTO customer_debts (id, reference, customer_id, date, description, amount) VALUES (3, 'DET-3', 8, '2025-02-01', 'Ancienne dette', 12000)",
        params: [],
      },
      { sql: "DELETE FROM customers WHERE id = 8", params: [] },
      { sql: "INSERT INTO stock_counts (id, reference, date) VALUES (2, 'INV-2', '2025-02-02')", params: [] },
      {
        sql: "INSERT INTO stock_count_items (count_id, product_id, expected, counted, difference) VALUES (2, 1, 5, 4, -1), (2, 1, 3, 3, 0)",
        params: [],
      },
      { sql: "DELETE FROM stock_counts WHERE id = 2", params: [] },
    ]);
    const made = join(folder, "ancienne-forme.json");
    host.scriptSave(made);
    await page.exportBackup();
    const saved = await snapshot(page);
    expect(saved.customer_debts).toHaveLength(1);
    expect(saved.stock_count_items).toHaveLength(2);
    const asked = {
      ...question,
      args: {
        ...question.args,
        message:
          "Cette restauration remplacera toutes les données actuelles. Continuer ?\n\n" +
          "3 lignes du fichier renvoient à des fiches absentes (customer_debts : 1, stock_count_items : 2) ; " +
          "elles seront restaurées telles quelles, comme dans la base sauvegardée.",
      },
    };

    await page.writeBatch([
      { sql: "DELETE FROM stock_count_items", params: [] },
      { sql: "DELETE FROM customer_debts", params: [] },
    ]);
    host.scriptMessage(true);
    expect(await restore(page, made)).toMatchObject({ restored: true, questions: [asked] });
    expect(await snapshot(page)).toEqual(saved);

    // A new PC: a database of the new shape, whose debts table has its key.
    await restartHost();
    const fresh = await freshPage();
    host.scriptMessage(true);
    expect(await restore(fresh, made)).toMatchObject({ restored: true, questions: [asked] });
    expect(await snapshot(fresh)).toEqual(saved);
    expect(await quickCheck(fresh)).toEqual([{ quick_check: "ok" }]);
  });
});
