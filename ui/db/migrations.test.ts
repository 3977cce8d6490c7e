import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { loadSqlDatabase } from "../platform";
import { startTestHost, type TestHost } from "../testing/host";
import { columnMigrations, fixUpStatements } from "./migrations";
import { dumpDatabase, freshLayer } from "./testing/dataHelpers";

let host: TestHost | undefined;
let dataDir = "";

afterEach(async () => {
  if (host) await host.close();
  host = undefined;
  rmSync(dataDir, { recursive: true, force: true });
});

// Writes a database as an older shape of the application left it, then
// starts the application on it as at a new start of the program.
async function startOn(fixture: string[]): Promise<void> {
  dataDir = mkdtempSync(join(tmpdir(), "zanvek-old-"));
  host = await startTestHost({ dataDir });
  const db = await loadSqlDatabase("sqlite:zanvek.db");
  for (const statement of fixture) await db.execute(statement);
  await restart();
}

async function restart(): Promise<void> {
  if (host) await host.close();
  host = await startTestHost({ dataDir });
}

const olderShape = [
  "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
  "INSERT INTO settings VALUES ('pharmacy_name', 'Pharmacie du Lac')",
  "CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL)",
  "INSERT INTO customers(name) VALUES ('Rakoto')",
  "CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, phone TEXT, created_at TEXT)",
  "INSERT INTO suppliers(name, phone, created_at) VALUES ('Pharmalab', '034', ''), ('Sopharmad', NULL, NULL), ('Ancien', '', '2020-01-01 08:00:00')",
  "CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, unit TEXT, " +
    "purchase_unit TEXT, detail_per_sub REAL, purchase_price REAL, sale_price REAL, stock REAL, expiry_date TEXT)",
  "INSERT INTO products(code, name, unit, purchase_unit, detail_per_sub, stock) VALUES " +
    "('P1', 'SRO', 'Sachet', '', 0, 40), ('P2', 'Coton', NULL, NULL, -2, 3), ('P3', 'Sirop', 'Flacon', 'Carton', 12, 30)",
  "CREATE TABLE sale_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER, product_id INTEGER, product_name TEXT, " +
    "quantity REAL, unit_price REAL, total REAL)",
  "INSERT INTO sale_items(sale_id, product_id, product_name, quantity, unit_price, total) VALUES (1, 1, 'SRO', 3, 1000, 3000)",
  "CREATE TABLE purchase_items (id INTEGER PRIMARY KEY AUTOINCREMENT, purchase_id INTEGER, product_id INTEGER, quantity REAL, unit_price REAL)",
  "INSERT INTO purchase_items(purchase_id, product_id, quantity, unit_price) VALUES (1, 1, 5, 800)",
  "CREATE TABLE employees (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_code TEXT, last_name TEXT, active INTEGER)",
  "INSERT INTO employees(employee_code, last_name, active) VALUES ('E1', 'Rasoa', NULL), ('E2', 'Rabe', 0)",
  "CREATE TABLE payroll_fields (id INTEGER PRIMARY KEY AUTOINCREMENT, label TEXT, default_amount REAL)",
  "INSERT INTO payroll_fields(label, default_amount) VALUES ('Prime ancienne', 5000)",
  "CREATE TABLE user_accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT, password_hash TEXT, password_salt TEXT)",
  "INSERT INTO user_accounts(username, password_hash, password_salt) VALUES ('gerant', 'h', 's')",
];

describe("an older database", () => {
  it("gains its missing columns at each table's end and gets its fix-ups; a second run gives the same data", async () => {
    await startOn(olderShape);
    const first = await freshLayer();
    const db = await first.openDatabase();
    const select = first.selectRows;
    const columnsOf = async (table: string) =>
      (await select<{ name: string }>(`PRAGMA table_info(${table})`)).map((row) => row.name);

    expect(await columnsOf("products")).toEqual([
      "id", "code", "name", "unit", "purchase_unit", "detail_per_sub", "purchase_price", "sale_price", "stock", "expiry_date",
      "sub_unit", "sale_unit", "sub_per_purchase", "sale_price_sub", "sale_price_purchase", "fractional_sale",
    ]);
    expect(await columnsOf("customers")).toEqual(["id", "name", "phone", "address", "created_at"]);
    expect((await columnsOf("employees")).slice(0, 6)).toEqual(["id", "employee_code", "last_name", "active", "first_name", "gender"]);
    for (const [table, pairs] of columnMigrations) {
      expect(await columnsOf(table)).toEqual(expect.arrayContaining(pairs.map(([name]) => name)));
    }

    expect(
      await select("SELECT code, purchase_unit, sub_unit, sale_unit, sub_per_purchase, detail_per_sub, fractional_sale FROM products ORDER BY id"),
    ).toEqual([
      { code: "P1", purchase_unit: "Sachet", sub_unit: "", sale_unit: "Unité", sub_per_purchase: 1, detail_per_sub: 1, fractional_sale: 0 },
      { code: "P2", purchase_unit: "Boîte", sub_unit: "", sale_unit: "Unité", sub_per_purchase: 1, detail_per_sub: 1, fractional_sale: 0 },
      { code: "P3", purchase_unit: "Carton", sub_unit: "", sale_unit: "Unité", sub_per_purchase: 1, detail_per_sub: 12, fractional_sale: 0 },
    ]);
    expect(await select("SELECT quantity, base_quantity, sale_unit FROM sale_items")).toEqual([{ quantity: 3, base_quantity: 3, sale_unit: "Unité" }]);
    expect(await select("SELECT quantity, base_quantity FROM purchase_items")).toEqual([{ quantity: 5, base_quantity: 5 }]);
    expect(await select("SELECT employee_code, active, created_at FROM employees ORDER BY id")).toEqual([
      { employee_code: "E1", active: 1, created_at: "" },
      { employee_code: "E2", active: 0, created_at: "" },
    ]);
    const stamped = await select<{ name: string; created_at: string }>(
      "SELECT name, created_at FROM customers UNION ALL SELECT name, created_at FROM suppliers",
    );
    expect(stamped.find((row) => row.name === "Ancien")?.created_at).toBe("2020-01-01 08:00:00");
    for (const row of stamped) expect(row.created_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);

    expect(await select("SELECT username, role, must_change_password FROM user_accounts")).toEqual([
      { username: "gerant", role: "seller", must_change_password: 1 },
    ]);
    expect(await select("SELECT COUNT(*) AS count FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'")).toEqual([{ count: 17 }]);
    // Not a first run: the settings table held a row.
    expect(await select("SELECT value FROM settings WHERE key = 'pharmacy_name'")).toEqual([{ value: "Pharmacie du Lac" }]);
    expect(await select("SELECT COUNT(*) AS count FROM settings")).toEqual([{ count: 22 }]);
    expect(await select("SELECT COUNT(*) AS count FROM products")).toEqual([{ count: 3 }]);
    expect(await select("SELECT code, label FROM payroll_fields ORDER BY id")).toEqual([
      { code: "", label: "Prime ancienne" },
      { code: "transport", label: "Indemnité de transport" },
      { code: "logement", label: "Indemnité de logement" },
      { code: "responsabilite", label: "Prime de responsabilité" },
      { code: "avance", label: "Avance sur salaire" },
      { code: "absence", label: "Retenue pour absence" },
    ]);
    const once = await dumpDatabase(db);

    await restart();
    const second = await freshLayer();
    expect(await dumpDatabase(await second.openDatabase())).toEqual(once);
  });

  it("whose products lack `unit` gets it before the unit fix-up reads it", async () => {
    await startOn([
      "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
      "INSERT INTO settings VALUES ('pharmacy_name', 'Pharmacie du Port')",
      "CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, expiry_date TEXT, stock REAL)",
      "INSERT INTO products(code, name, expiry_date, stock) VALUES ('P9', 'Vieux', '', 4)",
    ]);
    const layer = await freshLayer();
    expect((await layer.selectRows<{ name: string }>("PRAGMA table_info(products)")).map((row) => row.name)).toEqual([
      "id", "code", "name", "expiry_date", "stock", "unit", "purchase_unit", "sub_unit", "sale_unit",
      "sub_per_purchase", "detail_per_sub", "sale_price_sub", "sale_price_purchase", "fractional_sale",
    ]);
    expect(await layer.selectRows("SELECT unit, purchase_unit, sale_unit, stock FROM products")).toEqual([
      { unit: "Unité", purchase_unit: "Boîte", sale_unit: "Unité", stock: 4 },
    ]);
  });

  it("is mended through indexes that hold only the rows left to mend, so a start reads no catalogue or history", async () => {
    await startOn([]);
    const layer = await freshLayer();
    await layer.openDatabase();
    // One after the other, on the connection that made the indexes: an EXPLAIN
    // never checks the schema, so a connection opened before them plans without.
    const plans: string[] = [];
    for (const statement of fixUpStatements.slice(0, 3)) {
      const rows = await layer.selectRows<{ detail: string }>(`EXPLAIN QUERY PLAN ${statement}`);
      plans.push(rows.map((row) => row.detail).join(" | "));
    }
    expect(plans).toEqual([
      expect.stringMatching(/^(SCAN|SEARCH) products USING INDEX idx_products_unmended\b/),
      expect.stringMatching(/^(SCAN|SEARCH) sale_items USING INDEX idx_sale_items_unmended\b/),
      expect.stringMatching(/^(SCAN|SEARCH) purchase_items USING INDEX idx_purchase_items_unmended\b/),
    ]);
  });

  it("with a column under another letter case cannot be opened", async () => {
    await startOn(["CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)"]);
    const layer = await freshLayer();
    await expect(layer.openDatabase()).rejects.toMatch(/duplicate column name: name/);
  });
});
