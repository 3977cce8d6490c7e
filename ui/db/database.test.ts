import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import rateSources from "../../config/rates_sources.json";
import { startTestHost, type TestHost } from "../testing/host";
import { dumpDatabase, freshLayer, recordCalls, type Dump } from "./testing/dataHelpers";

let host: TestHost | undefined;
const folders: string[] = [];

afterEach(async () => {
  globalThis.__ZANVEK__ = undefined;
  if (host) await host.close();
  host = undefined;
  for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
});

// A data folder that outlives one host, as the pharmacist's does across starts.
function dataFolder(): string {
  const folder = mkdtempSync(join(tmpdir(), "zanvek-db-"));
  folders.push(folder);
  return folder;
}

async function restart(dataDir: string): Promise<TestHost> {
  if (host) await host.close();
  host = await startTestHost({ dataDir });
  return host;
}

// Every seeded setting that is not the empty text.
const settingValues: Record<string, string> = {
  pharmacy_name: "ZANVEK",
  address: "Madagascar",
  receipt_footer: "Merci de votre confiance. Prenez soin de votre santé.",
  payslip_title: "BULLETIN DE PAIE",
  payslip_footer: "Arrêté le présent bulletin à la somme nette indiquée ci-dessus.",
  payslip_signature: "Signature et cachet de l\u2019employeur",
  thermal_paper_width: "80",
  invoice_pdf_mode: "A4",
  receipt_show_legal: "1",
};

const settingsKeys = [
  "pharmacy_name", "address", "phone", "email", "nif", "stat", "pharmacist", "logo", "receipt_footer",
  "payslip_title", "payslip_footer", "payslip_signature", "payroll_rates_checked_at",
  "legal_name", "trade_name", "legal_form", "opening_decision_number", "opening_decision_date",
  "opening_decision_authority", "nif_date", "stat_date", "trade_register", "trade_register_date",
  "pharmacy_license", "order_registration", "titular_pharmacist", "opening_hours",
  "thermal_paper_width", "invoice_pdf_mode", "receipt_show_legal",
];

describe("a new database", () => {
  it("gets its tables, indexes and seeds; the accounts are named before their indexes and seeded last", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    let indexesWhenNamed = -1;
    let settingsWhenAccountsRan = -1;
    layer.setAccountSteps({
      nameAccounts: async (db) => {
        const [row] = await db.select<{ count: number }>("SELECT COUNT(*) AS count FROM sqlite_master WHERE name LIKE 'idx_%'");
        indexesWhenNamed = row.count;
      },
      seedAccounts: async (db) => {
        const [row] = await db.select<{ count: number }>("SELECT COUNT(*) AS count FROM settings");
        settingsWhenAccountsRan = row.count;
      },
    });
    await layer.openDatabase();
    const select = layer.selectRows;

    expect(indexesWhenNamed).toBe(0);
    expect(settingsWhenAccountsRan).toBe(30);
    const names = async (sql: string) => (await select<{ name: string }>(sql)).map((row) => row.name);
    expect(await names("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")).toEqual([
      "settings", "categories", "suppliers", "customers", "products", "purchases", "purchase_items", "sales",
      "sale_items", "expenses", "credit_payments", "customer_debts", "debt_payments", "stock_movements",
      "stock_counts", "stock_count_items", "employees", "payroll_fields", "payslips", "payslip_items",
      "payroll_rates", "duty_schedules", "user_accounts",
    ]);
    expect(await names("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY rowid")).toEqual([
      "idx_products_name", "idx_products_expiry", "idx_sales_date", "idx_customer_debts_date",
      "idx_customer_debts_customer", "idx_movements_date", "idx_payslips_period", "idx_employees_name",
      "idx_duty_dates", "idx_user_accounts_username", "idx_user_accounts_role", "idx_sale_items_sale",
      "idx_payslip_items_payslip", "idx_sales_open", "idx_sale_items_unmended", "idx_purchase_items_unmended",
      "idx_products_unmended",
    ]);

    const settings = await select<{ key: string; value: string }>("SELECT key, value FROM settings ORDER BY rowid");
    expect(settings.map((row) => row.key)).toEqual(settingsKeys);
    const emptyKeys = settingsKeys.filter((key) => !(key in settingValues));
    expect(Object.fromEntries(settings.map((row) => [row.key, row.value]))).toEqual({
      ...Object.fromEntries(emptyKeys.map((key) => [key, ""])),
      ...settingValues,
    });

    expect(await select("SELECT id, name FROM categories ORDER BY id")).toEqual(
      ["Antalgique", "Antibiotique", "Antipaludéen", "Vitamines", "Premiers soins", "Hygiène"].map((name, i) => ({ id: i + 1, name })),
    );

    expect(
      await select(
        "SELECT code, name, generic_name, category, form, dosage, unit, purchase_unit, sub_unit, sale_unit, sub_per_purchase, detail_per_sub, " +
          "sale_price_sub, sale_price_purchase, fractional_sale, purchase_price, sale_price, stock, min_stock, " +
          "batch_number, expiry_date, prescription_required, barcode, supplier_id, active FROM products ORDER BY id",
      ),
    ).toEqual([
      ["MED-001", "Paracétamol 500 mg", "Paracétamol", "Antalgique", "Comprimé", "500 mg", "Comprimé", "Boîte", "Plaquette", "Comprimé", 10, 10, 1800, 16000, 0, 8000, 200, 450, 100, "LOT-PARA-01", "2027-12-31", 0],
      ["MED-002", "Amoxicilline 500 mg", "Amoxicilline", "Antibiotique", "Gélule", "500 mg", "Gélule", "Boîte", "Plaquette", "Gélule", 3, 10, 9000, 27000, 0, 18000, 1000, 180, 30, "LOT-AMOX-01", "2027-06-30", 1],
      ["MED-003", "SRO sachet", "Sels de réhydratation", "Premiers soins", "Sachet", "", "Sachet", "Carton", "", "Sachet", 1, 50, 0, 45000, 0, 25000, 1000, 60, 15, "LOT-SRO-01", "2028-02-28", 0],
      ["MED-004", "Eau distillée 1 L", "Eau distillée", "Premiers soins", "Liquide", "1 L", "ml", "Bouteille", "Litre", "ml", 1, 1000, 5000, 5000, 1, 2500, 5, 3500, 500, "LOT-EAU-01", "2028-09-30", 0],
    ].map((values) => ({
      ...Object.fromEntries(
        ["code", "name", "generic_name", "category", "form", "dosage", "unit", "purchase_unit", "sub_unit", "sale_unit", "sub_per_purchase", "detail_per_sub",
          "sale_price_sub", "sale_price_purchase", "fractional_sale", "purchase_price", "sale_price", "stock", "min_stock",
          "batch_number", "expiry_date", "prescription_required"].map((column, i) => [column, values[i]]),
      ),
      barcode: "",
      supplier_id: null,
      active: 1,
    })));
    expect(await select("SELECT * FROM stock_movements")).toEqual([]);

    const rates = await select<{ key: string; value: number; source_url: string; effective_date: string }>(
      "SELECT key, value, source_url, effective_date FROM payroll_rates ORDER BY rowid",
    );
    const cnaps = rateSources.cnaps.origin + rateSources.cnaps.path;
    const ostie = rateSources.ostie.origin + rateSources.ostie.path;
    const dgi = rateSources.dgi.origin + rateSources.dgi.path;
    const seeded: [string, number, string, string][] = [
      ["cnaps_employee_rate", 1, cnaps, "2026-03-01"],
      ["cnaps_employer_rate", 13, cnaps, "2026-03-01"],
      ["ostie_employee_rate", 1, ostie, ""],
      ["ostie_employer_rate", 5, ostie, ""],
      ["social_ceiling", 2400000, cnaps, "2026-03-01"],
      ["sme_non_agri", 300000, cnaps, "2026-03-01"],
      ["irsa_limit_0", 350000, dgi, "2025-01-01"],
      ["irsa_limit_5", 400000, dgi, "2025-01-01"],
      ["irsa_limit_10", 500000, dgi, "2025-01-01"],
      ["irsa_limit_15", 600000, dgi, "2025-01-01"],
      ["irsa_rate_5", 5, dgi, "2025-01-01"],
      ["irsa_rate_10", 10, dgi, "2025-01-01"],
      ["irsa_rate_15", 15, dgi, "2025-01-01"],
      ["irsa_rate_20", 20, dgi, "2025-01-01"],
      ["irsa_minimum", 3000, dgi, "2025-01-01"],
      ["dependent_reduction_monthly", 2000, dgi, "2025-01-01"],
    ];
    expect(rates).toEqual(seeded.map(([key, value, source_url, effective_date]) => ({ key, value, source_url, effective_date })));
    expect([cnaps, ostie, dgi].map((address) => [new URL(address).protocol, new URL(address).pathname])).toEqual([
      ["https:", "/fr/historique-SME"],
      ["https:", "/info-adheren"],
      ["https:", "/textes/textes/2025-02-06--N-2025-MEF.SG.DGI-Ref-HIH9EC-3OPLT3.pdf"],
    ]);

    expect(
      await select("SELECT code, label, field_type, default_amount, taxable, social_base, active, sort_order FROM payroll_fields ORDER BY id"),
    ).toEqual([
      { code: "transport", label: "Indemnité de transport", field_type: "earning", default_amount: 0, taxable: 1, social_base: 1, active: 1, sort_order: 10 },
      { code: "logement", label: "Indemnité de logement", field_type: "earning", default_amount: 0, taxable: 1, social_base: 1, active: 1, sort_order: 20 },
      { code: "responsabilite", label: "Prime de responsabilité", field_type: "earning", default_amount: 0, taxable: 1, social_base: 1, active: 1, sort_order: 30 },
      { code: "avance", label: "Avance sur salaire", field_type: "deduction", default_amount: 0, taxable: 0, social_base: 0, active: 1, sort_order: 40 },
      { code: "absence", label: "Retenue pour absence", field_type: "deduction", default_amount: 0, taxable: 0, social_base: 0, active: 1, sort_order: 50 },
    ]);
  });

  it("is left exactly as it was by a second opening, edited values included", async () => {
    const dataDir = dataFolder();
    await restart(dataDir);
    const first = await freshLayer();
    await first.openDatabase();
    await first.writeOne("UPDATE payroll_rates SET value = $1 WHERE key = $2", [3500, "irsa_minimum"]);
    await first.writeOne("UPDATE products SET purchase_unit = $1 WHERE code = $2", ["Étui", "MED-003"]);
    await first.writeOne("DELETE FROM categories WHERE name = $1", ["Hygiène"]);
    const before = await dumpDatabase(await first.openDatabase());

    await restart(dataDir);
    const second = await freshLayer();
    const after = await dumpDatabase(await second.openDatabase());
    expect(after).toEqual(before);
    expect(await second.selectRows("SELECT value FROM payroll_rates WHERE key = 'irsa_minimum'")).toEqual([{ value: 3500 }]);
  });

  it("puts back the every-opening seeds a restore left out, but never the first-run ones", async () => {
    const dataDir = dataFolder();
    await restart(dataDir);
    const first = await freshLayer();
    await first.openDatabase();
    await first.writeBatch([
      { sql: "DELETE FROM payroll_rates", params: [] },
      { sql: "DELETE FROM payroll_fields WHERE code = $1", params: ["logement"] },
      { sql: "UPDATE payroll_fields SET code = $1 WHERE code = $2", params: ["prime", "responsabilite"] },
      { sql: "DELETE FROM settings WHERE key IN ($1, $2)", params: ["pharmacy_name", "invoice_pdf_mode"] },
    ]);

    await restart(dataDir);
    const second = await freshLayer();
    await second.openDatabase();
    const keys = (await second.selectRows<{ key: string }>("SELECT key FROM settings")).map((row) => row.key);
    expect(keys).toContain("invoice_pdf_mode");
    expect(keys).not.toContain("pharmacy_name");
    expect(await second.selectRows("SELECT COUNT(*) AS count FROM payroll_rates")).toEqual([{ count: 16 }]);
    const codes = (await second.selectRows<{ code: string }>("SELECT code FROM payroll_fields ORDER BY id")).map((r) => r.code);
    expect(codes).toEqual(["transport", "prime", "avance", "absence", "logement", "responsabilite"]);
  });

  it("opens a restored catalogue whose settings are empty without touching its sample codes", async () => {
    const dataDir = dataFolder();
    await restart(dataDir);
    const first = await freshLayer();
    await first.openDatabase();
    await first.writeBatch([
      { sql: "DELETE FROM settings", params: [] },
      { sql: "DELETE FROM products WHERE code <> $1", params: ["MED-002"] },
      { sql: "UPDATE products SET stock = $1 WHERE code = $2", params: [7, "MED-002"] },
    ]);

    await restart(dataDir);
    const second = await freshLayer();
    await second.openDatabase();
    expect(await second.selectRows("SELECT COUNT(*) AS count FROM settings")).toEqual([{ count: 30 }]);
    expect(await second.selectRows("SELECT code, stock FROM products")).toEqual([{ code: "MED-002", stock: 7 }]);
  });
});

// A dump less the row times, which differ from one start to the next.
function withoutTimes(dump: Dump): Dump {
  const rows = ([table, list]: [string, Dump[string]]) => [
    table,
    list.map(({ created_at: _created, updated_at: _updated, ...rest }) => rest),
  ];
  return Object.fromEntries(Object.entries(dump).map(rows));
}

// An opening on `dataDir`; resolves to its dump and the statements it wrote.
async function openAndDump(dataDir: string): Promise<{ dump: Dump; writes: string[] }> {
  const calls = recordCalls(await restart(dataDir));
  const layer = await freshLayer();
  const dump = withoutTimes(await dumpDatabase(await layer.openDatabase()));
  return { dump, writes: calls.filter((call) => call.command === "sql|execute").map((call) => String(call.args.query)) };
}

// A first start whose host is killed, as a power cut would, once `writes`
// statements have committed.
async function startKilledAfter(dataDir: string, writes: number): Promise<void> {
  const running = await restart(dataDir);
  const pid = running.pid;
  if (pid === undefined) throw new Error("no host process");
  let sent = 0;
  globalThis.__ZANVEK__ = {
    invoke: (command, args) => {
      if (command === "sql|execute" && ++sent > writes) {
        process.kill(pid, "SIGKILL");
        return Promise.reject(new Error("killed"));
      }
      return running.bridge.invoke(command, args);
    },
  };
  const layer = await freshLayer();
  await expect(layer.openDatabase()).rejects.toThrow("killed");
  await running.close();
  host = undefined;
}

describe("a first start killed part-way", () => {
  it("is completed by the next start, with the defaults of an uninterrupted one", async () => {
    const whole = await openAndDump(dataFolder());
    // Every write of the seeds, and one in eight of the schema's before them,
    // which are each whole by themselves.
    const firstSeed = whole.writes.findIndex((sql) => sql.startsWith("INSERT"));
    expect(firstSeed).toBeGreaterThan(30);
    const stops = whole.writes.map((_sql, i) => i).filter((i) => i >= firstSeed || i % 8 === 0);
    for (const writes of stops) {
      const dataDir = dataFolder();
      await startKilledAfter(dataDir, writes);
      expect((await openAndDump(dataDir)).dump, `killed after ${writes} statements`).toEqual(whole.dump);
    }
  });
});

// Each column of a new database as SQLite reports it: name, type, " NN" for
// NOT NULL and "=" with the default.
const declaredColumns: Record<string, string> = {
  settings: "key TEXT, value TEXT NN",
  categories: "id INTEGER, name TEXT NN",
  suppliers: "id INTEGER, name TEXT NN, phone TEXT='', address TEXT='', nif TEXT='', stat TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  customers: "id INTEGER, name TEXT NN, phone TEXT='', address TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  products: "id INTEGER, code TEXT NN, name TEXT NN, generic_name TEXT='', category TEXT='', form TEXT='', dosage TEXT='', unit TEXT='Unité', purchase_unit TEXT='Boîte', sub_unit TEXT='', sale_unit TEXT='Unité', sub_per_purchase REAL NN=1, detail_per_sub REAL NN=1, sale_price_sub REAL NN=0, sale_price_purchase REAL NN=0, fractional_sale INTEGER NN=0, barcode TEXT='', purchase_price REAL NN=0, sale_price REAL NN=0, stock REAL NN=0, min_stock REAL NN=0, batch_number TEXT='', expiry_date TEXT='', supplier_id INTEGER, prescription_required INTEGER NN=0, active INTEGER NN=1, created_at TEXT=CURRENT_TIMESTAMP, updated_at TEXT=CURRENT_TIMESTAMP",
  purchases: "id INTEGER, reference TEXT NN, supplier_id INTEGER, date TEXT NN, total REAL NN=0, paid REAL NN=0, notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  purchase_items: "id INTEGER, purchase_id INTEGER NN, product_id INTEGER NN, quantity REAL NN, unit_price REAL NN, purchase_unit TEXT='', base_quantity REAL NN=0, batch_number TEXT='', expiry_date TEXT=''",
  sales: "id INTEGER, reference TEXT NN, customer_id INTEGER, date TEXT NN, subtotal REAL NN=0, discount REAL NN=0, total REAL NN=0, paid REAL NN=0, payment_method TEXT='Espèces', status TEXT='Payée', notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  sale_items: "id INTEGER, sale_id INTEGER NN, product_id INTEGER NN, product_name TEXT NN, quantity REAL NN, sale_unit TEXT='Unité', base_quantity REAL NN=0, unit_price REAL NN, total REAL NN",
  expenses: "id INTEGER, date TEXT NN, category TEXT NN, label TEXT NN, amount REAL NN, notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  credit_payments: "id INTEGER, sale_id INTEGER NN, date TEXT NN, amount REAL NN, payment_method TEXT='Espèces', notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  customer_debts: "id INTEGER, reference TEXT NN, customer_id INTEGER NN, date TEXT NN, description TEXT NN, amount REAL NN=0, paid REAL NN=0, status TEXT='Crédit', notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  debt_payments: "id INTEGER, debt_id INTEGER NN, date TEXT NN, amount REAL NN, payment_method TEXT='Espèces', notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  stock_movements: "id INTEGER, product_id INTEGER NN, type TEXT NN, quantity REAL NN, reason TEXT='', reference TEXT='', date TEXT NN, created_at TEXT=CURRENT_TIMESTAMP",
  stock_counts: "id INTEGER, reference TEXT NN, date TEXT NN, notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP",
  stock_count_items: "id INTEGER, count_id INTEGER NN, product_id INTEGER NN, expected REAL NN, counted REAL NN, difference REAL NN",
  employees: "id INTEGER, employee_code TEXT NN, last_name TEXT NN, first_name TEXT='', gender TEXT='', birth_date TEXT='', cin TEXT='', phone TEXT='', email TEXT='', address TEXT='', job_title TEXT='', department TEXT='', hire_date TEXT='', contract_type TEXT='CDI', base_salary REAL NN=0, cnaps_number TEXT='', ostie_number TEXT='', dependents INTEGER NN=0, active INTEGER NN=1, created_at TEXT=CURRENT_TIMESTAMP, updated_at TEXT=CURRENT_TIMESTAMP",
  payroll_fields: "id INTEGER, code TEXT NN, label TEXT NN, field_type TEXT NN='earning', default_amount REAL NN=0, taxable INTEGER NN=1, social_base INTEGER NN=1, active INTEGER NN=1, sort_order INTEGER NN=0",
  payslips: "id INTEGER, reference TEXT NN, employee_id INTEGER NN, period TEXT NN, pay_date TEXT NN, base_salary REAL NN=0, gross_salary REAL NN=0, taxable_salary REAL NN=0, cnaps_employee REAL NN=0, cnaps_employer REAL NN=0, ostie_employee REAL NN=0, ostie_employer REAL NN=0, irsa REAL NN=0, total_earnings REAL NN=0, total_deductions REAL NN=0, net_salary REAL NN=0, use_cnaps INTEGER NN=1, use_ostie INTEGER NN=1, use_irsa INTEGER NN=1, status TEXT='Validé', created_at TEXT=CURRENT_TIMESTAMP",
  payslip_items: "id INTEGER, payslip_id INTEGER NN, code TEXT='', label TEXT NN, field_type TEXT NN, amount REAL NN=0, taxable INTEGER NN=0, social_base INTEGER NN=0",
  payroll_rates: "key TEXT, value REAL NN, source_url TEXT='', effective_date TEXT='', updated_at TEXT=CURRENT_TIMESTAMP",
  duty_schedules: "id INTEGER, reference TEXT NN, period_type TEXT NN='Hebdomadaire', start_date TEXT NN, end_date TEXT NN, start_time TEXT='08:00', end_time TEXT='08:00', employee_id INTEGER, label TEXT='Pharmacie de garde', status TEXT='Planifiée', notes TEXT='', created_at TEXT=CURRENT_TIMESTAMP, updated_at TEXT=CURRENT_TIMESTAMP",
  user_accounts: "id INTEGER, role TEXT NN, full_name TEXT NN='', username TEXT NN, password_hash TEXT NN, password_salt TEXT NN, secret_question TEXT NN='', secret_answer_hash TEXT NN='', secret_answer_salt TEXT NN='', must_change_password INTEGER NN=1, active INTEGER NN=1, created_at TEXT=CURRENT_TIMESTAMP, updated_at TEXT=CURRENT_TIMESTAMP",
};

describe("a new database's columns", () => {
  it("have their types, NOT NULL rules and defaults", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    const db = await layer.openDatabase();
    const actual: Record<string, string> = {};
    for (const table of Object.keys(declaredColumns)) {
      const columns = await db.select<{ name: string; type: string; notnull: number; dflt_value: string | null }>(
        `PRAGMA table_info(${table})`,
      );
      actual[table] = columns
        .map((c) => `${c.name} ${c.type}${c.notnull ? " NN" : ""}${c.dflt_value === null ? "" : `=${c.dflt_value}`}`)
        .join(", ");
    }
    expect(actual).toEqual(declaredColumns);
  });
});

describe("openDatabase", () => {
  it("loads once for callers that come while the sequence runs, and reads wait for its end", async () => {
    host = await startTestHost();
    const calls = recordCalls(host);
    const layer = await freshLayer();
    const [a, b, settings] = await Promise.all([
      layer.openDatabase(),
      layer.openDatabase(),
      layer.selectRows("SELECT COUNT(*) AS count FROM settings"),
    ]);
    expect(a).toBe(b);
    expect(a.name).toBe("sqlite:zanvek.db");
    expect(settings).toEqual([{ count: 30 }]);
    expect(await layer.openDatabase()).toBe(a);
    expect(calls.filter((call) => call.command === "sql|load")).toHaveLength(1);
  });

  it("keeps a failed opening: no second load, and every read and write fails at once with its error", async () => {
    const dataDir = dataFolder();
    writeFileSync(join(dataDir, "zanvek.db"), "ceci n’est pas une base de données, loin de là. ".repeat(200));
    host = await startTestHost({ dataDir });
    const calls = recordCalls(host);
    const layer = await freshLayer();

    const failure = await layer.openDatabase().catch((error: unknown) => error);
    expect(typeof failure).toBe("string");
    expect(String(failure)).toMatch(/not a database/);
    const sentBefore = calls.length;

    await expect(layer.openDatabase()).rejects.toBe(failure);
    await expect(layer.selectRows("SELECT 1")).rejects.toBe(failure);
    await expect(layer.writeOne("INSERT INTO categories(name) VALUES ($1)", ["X"])).rejects.toBe(failure);
    await expect(layer.writeBatch([{ sql: "SELECT 1", params: [] }])).rejects.toBe(failure);
    await expect(layer.writeBatch([])).resolves.toEqual([]);
    expect(calls.length).toBe(sentBefore);
    expect(calls.filter((call) => call.command === "sql|load")).toHaveLength(1);
  });

  it("fails outside the application window", async () => {
    const layer = await freshLayer();
    await expect(layer.openDatabase()).rejects.toThrow(/uniquement dans l’application/);
    await expect(layer.selectRows("SELECT 1")).rejects.toThrow(/uniquement dans l’application/);
  });
});

// Through the SQL service and through the transaction command alike: nothing
// may take the data past the data folder or break the file's schema.
describe("what no page may send", () => {
  // SQLite's own text comes after, in brackets: it differs by the way in.
  const attachOrVacuum = /^Instruction ATTACH ou VACUUM refusée : .+\. \(.+\)$/;
  it.each<[string, (outside: string) => string, RegExp]>([
    ["ATTACH of a file outside the data folder", (outside) => `ATTACH DATABASE '${outside}' AS copie`, attachOrVacuum],
    ["VACUUM INTO a file outside the data folder", (outside) => `VACUUM INTO '${outside}'`, attachOrVacuum],
    ["VACUUM", () => "VACUUM", attachOrVacuum],
    ["DETACH", () => "DETACH DATABASE main", /^Instruction DETACH refusée : /],
    ["PRAGMA writable_schema", () => "PRAGMA writable_schema = ON", /^Instruction PRAGMA writable_schema refusée : /],
    ["a write to the schema table", () => "UPDATE sqlite_master SET sql = 'x' WHERE name = 'settings'", /^Instruction refusée : la table du schéma .+ \(table sqlite_master may not be modified\)$/],
  ])("refuses %s, and the database stays whole and writable", async (_name, statement, refusal) => {
    host = await startTestHost();
    const layer = await freshLayer();
    const db = await layer.openDatabase();
    const outside = join(dataFolder(), "copie.db");
    const sql = statement(outside);
    await expect(layer.writeOne(sql)).rejects.toMatch(refusal);
    await expect(layer.selectRows(sql)).rejects.toMatch(refusal);
    await expect(db.execute(sql)).rejects.toMatch(refusal);
    expect(existsSync(outside)).toBe(false);
    expect(await layer.selectRows("PRAGMA quick_check")).toEqual([{ quick_check: "ok" }]);
    await layer.writeOne("INSERT INTO categories(name) VALUES ($1)", ["Après le refus"]);
    expect(await layer.selectRows("SELECT name FROM categories WHERE name = $1", ["Après le refus"])).toHaveLength(1);
  });
});

describe("the schema's rules on a new database", () => {
  it.each<[string, string, unknown[], RegExp]>([
    ["a second account for a role", "INSERT INTO user_accounts(role, username, password_hash, password_salt) VALUES ($1,$2,$3,$4)", ["manager", "autre", "h", "s"], /^Le rôle manager existe déjà parmi les comptes\.$/],
    ["a role outside the three", "INSERT INTO user_accounts(role, username, password_hash, password_salt) VALUES ($1,$2,$3,$4)", ["admin", "admin", "h", "s"], /^Valeur admin non permise pour le rôle : valeurs permises manager, stock, seller\.$/],
    ["a user name differing only in ASCII case", "INSERT INTO user_accounts(role, username, password_hash, password_salt) VALUES ($1,$2,$3,$4)", ["stock", "GERANT", "h", "s"], /^L’identifiant GERANT existe déjà parmi les comptes\.$/],
    ["a sale line of no sale", "INSERT INTO sale_items(sale_id, product_id, product_name, quantity, unit_price, total) VALUES ($1,$2,$3,$4,$5,$6)", [999, 1, "x", 1, 1, 1], /^Enregistrement refusé : une fiche liée/],
    ["deleting a customer named by a debt", "DELETE FROM customers WHERE id = $1", [1], /^Enregistrement refusé : une fiche liée/],
  ])("refuse %s", async (_name, sql, params, error) => {
    host = await startTestHost();
    const layer = await freshLayer();
    await layer.writeBatch([
      { sql: "INSERT INTO user_accounts(role, username, password_hash, password_salt) VALUES ($1,$2,$3,$4)", params: ["manager", "gerant", "h", "s"] },
      { sql: "INSERT INTO customers(name) VALUES ($1)", params: ["Rabe"] },
      { sql: "INSERT INTO customer_debts(reference, customer_id, date, description) VALUES ($1,$2,$3,$4)", params: ["DET-1", layer.lastInsertIdRef(1), "2026-01-02", "ardoise"] },
    ]);
    await expect(layer.writeOne(sql, params)).rejects.toThrow(error);
  });

  it("cascades a sale to its lines and fills defaults", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    const [sale] = await layer.writeBatch([
      { sql: "INSERT INTO sales(reference, date) VALUES ($1,$2)", params: ["VTE-1", "2026-03-05"] },
      { sql: "INSERT INTO sale_items(sale_id, product_id, product_name, quantity, unit_price, total) VALUES ($1,$2,$3,$4,$5,$6)", params: [layer.lastInsertIdRef(0), 1, "Paracétamol", 2, 200, 400] },
      { sql: "INSERT INTO credit_payments(sale_id, date, amount) VALUES ($1,$2,$3)", params: [layer.lastInsertIdRef(0), "2026-03-05", 100] },
      { sql: "INSERT INTO products(code, name) VALUES ($1,$2)", params: ["NEW-1", "Nouveau"] },
    ]);
    expect(await layer.selectRows("SELECT sale_id, sale_unit FROM sale_items")).toEqual([{ sale_id: sale.lastInsertId, sale_unit: "Unité" }]);
    const [product] = await layer.selectRows<{ purchase_unit: string; sale_unit: string; created_at: string }>(
      "SELECT purchase_unit, sale_unit, created_at FROM products WHERE code = 'NEW-1'",
    );
    expect(product).toMatchObject({ purchase_unit: "Boîte", sale_unit: "Unité" });
    expect(product.created_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);

    await layer.writeOne("DELETE FROM sales WHERE id = $1", [sale.lastInsertId]);
    expect(await layer.selectRows("SELECT COUNT(*) AS count FROM sale_items")).toEqual([{ count: 0 }]);
    expect(await layer.selectRows("SELECT COUNT(*) AS count FROM credit_payments")).toEqual([{ count: 0 }]);
  });
});
