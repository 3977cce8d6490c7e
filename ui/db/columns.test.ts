import { describe, expect, it } from "vitest";
import { createDeclaration, tableNamed, tables } from "./columns";
import { columnMigrations } from "./migrations";
import { indexStatements, schemaStatements } from "./schema";

// The migration map as the pharmacy's older databases need it: every column
// but the key, in table order (for products, `unit` and the unit model).
const expectedMap: [string, string][] = [
  ["customers", "name phone address created_at"],
  ["suppliers", "name phone address nif stat created_at"],
  ["purchases", "reference supplier_id date total paid notes created_at"],
  ["purchase_items", "purchase_id product_id quantity unit_price purchase_unit base_quantity batch_number expiry_date"],
  ["sales", "reference customer_id date subtotal discount total paid payment_method status notes created_at"],
  ["expenses", "date category label amount notes created_at"],
  ["credit_payments", "sale_id date amount payment_method notes created_at"],
  ["customer_debts", "reference customer_id date description amount paid status notes created_at"],
  ["debt_payments", "debt_id date amount payment_method notes created_at"],
  ["stock_movements", "product_id type quantity reason reference date created_at"],
  ["stock_counts", "reference date notes created_at"],
  ["stock_count_items", "count_id product_id expected counted difference"],
  ["products", "unit purchase_unit sub_unit sale_unit sub_per_purchase detail_per_sub sale_price_sub sale_price_purchase fractional_sale"],
  ["sale_items", "sale_id product_id product_name quantity sale_unit base_quantity unit_price total"],
  [
    "employees",
    "employee_code last_name first_name gender birth_date cin phone email address job_title department hire_date " +
      "contract_type base_salary cnaps_number ostie_number dependents active created_at updated_at",
  ],
  ["payroll_fields", "code label field_type default_amount taxable social_base active sort_order"],
  [
    "payslips",
    "reference employee_id period pay_date base_salary gross_salary taxable_salary cnaps_employee cnaps_employer " +
      "ostie_employee ostie_employer irsa total_earnings total_deductions net_salary use_cnaps use_ostie use_irsa status created_at",
  ],
  ["payslip_items", "payslip_id code label field_type amount taxable social_base"],
  ["payroll_rates", "value source_url effective_date updated_at"],
  [
    "duty_schedules",
    "reference period_type start_date end_date start_time end_time employee_id label status notes created_at updated_at",
  ],
  [
    "user_accounts",
    "role full_name username password_hash password_salt secret_question secret_answer_hash secret_answer_salt " +
      "must_change_password active created_at updated_at",
  ],
];

// Every column whose added declaration differs from a new database's.
const declaredDifferently: Record<string, Record<string, string>> = {
  customers: { name: "TEXT NOT NULL DEFAULT ''", created_at: "TEXT DEFAULT ''" },
  suppliers: { name: "TEXT NOT NULL DEFAULT ''", created_at: "TEXT DEFAULT ''" },
  purchases: { reference: "TEXT NOT NULL DEFAULT ''", date: "TEXT NOT NULL DEFAULT ''", created_at: "TEXT DEFAULT ''" },
  purchase_items: {
    purchase_id: "INTEGER",
    product_id: "INTEGER",
    quantity: "REAL NOT NULL DEFAULT 0",
    unit_price: "REAL NOT NULL DEFAULT 0",
  },
  sales: { reference: "TEXT NOT NULL DEFAULT ''", date: "TEXT NOT NULL DEFAULT ''", created_at: "TEXT DEFAULT ''" },
  expenses: {
    date: "TEXT NOT NULL DEFAULT ''",
    category: "TEXT NOT NULL DEFAULT ''",
    label: "TEXT NOT NULL DEFAULT ''",
    amount: "REAL NOT NULL DEFAULT 0",
    created_at: "TEXT DEFAULT ''",
  },
  credit_payments: {
    sale_id: "INTEGER",
    date: "TEXT NOT NULL DEFAULT ''",
    amount: "REAL NOT NULL DEFAULT 0",
    created_at: "TEXT DEFAULT ''",
  },
  customer_debts: {
    reference: "TEXT NOT NULL DEFAULT ''",
    customer_id: "INTEGER",
    date: "TEXT NOT NULL DEFAULT ''",
    description: "TEXT NOT NULL DEFAULT ''",
    created_at: "TEXT DEFAULT ''",
  },
  debt_payments: {
    debt_id: "INTEGER",
    date: "TEXT NOT NULL DEFAULT ''",
    amount: "REAL NOT NULL DEFAULT 0",
    created_at: "TEXT DEFAULT ''",
  },
  stock_movements: {
    product_id: "INTEGER",
    type: "TEXT NOT NULL DEFAULT ''",
    quantity: "REAL NOT NULL DEFAULT 0",
    date: "TEXT NOT NULL DEFAULT ''",
    created_at: "TEXT DEFAULT ''",
  },
  stock_counts: { reference: "TEXT NOT NULL DEFAULT ''", date: "TEXT NOT NULL DEFAULT ''", created_at: "TEXT DEFAULT ''" },
  stock_count_items: {
    count_id: "INTEGER",
    product_id: "INTEGER",
    expected: "REAL NOT NULL DEFAULT 0",
    counted: "REAL NOT NULL DEFAULT 0",
    difference: "REAL NOT NULL DEFAULT 0",
  },
  products: {},
  sale_items: {
    sale_id: "INTEGER",
    product_id: "INTEGER",
    product_name: "TEXT NOT NULL DEFAULT ''",
    quantity: "REAL NOT NULL DEFAULT 0",
    unit_price: "REAL NOT NULL DEFAULT 0",
    total: "REAL NOT NULL DEFAULT 0",
  },
  employees: {
    employee_code: "TEXT NOT NULL DEFAULT ''",
    last_name: "TEXT NOT NULL DEFAULT ''",
    created_at: "TEXT DEFAULT ''",
    updated_at: "TEXT DEFAULT ''",
  },
  payroll_fields: { code: "TEXT NOT NULL DEFAULT ''", label: "TEXT NOT NULL DEFAULT ''" },
  payslips: {
    reference: "TEXT NOT NULL DEFAULT ''",
    employee_id: "INTEGER",
    period: "TEXT NOT NULL DEFAULT ''",
    pay_date: "TEXT NOT NULL DEFAULT ''",
    created_at: "TEXT DEFAULT ''",
  },
  payslip_items: {
    payslip_id: "INTEGER",
    label: "TEXT NOT NULL DEFAULT ''",
    field_type: "TEXT NOT NULL DEFAULT 'earning'",
  },
  payroll_rates: { value: "REAL NOT NULL DEFAULT 0", updated_at: "TEXT DEFAULT ''" },
  duty_schedules: {
    reference: "TEXT NOT NULL DEFAULT ''",
    start_date: "TEXT NOT NULL DEFAULT ''",
    end_date: "TEXT NOT NULL DEFAULT ''",
    created_at: "TEXT DEFAULT ''",
    updated_at: "TEXT DEFAULT ''",
  },
  user_accounts: {
    role: "TEXT NOT NULL DEFAULT 'seller'",
    username: "TEXT NOT NULL DEFAULT ''",
    password_hash: "TEXT NOT NULL DEFAULT ''",
    password_salt: "TEXT NOT NULL DEFAULT ''",
    created_at: "TEXT DEFAULT ''",
    updated_at: "TEXT DEFAULT ''",
  },
};

describe("the column migration map", () => {
  it("names 21 tables and their columns in order", () => {
    const actual = [...columnMigrations].map(([table, pairs]) => [table, pairs.map(([name]) => name).join(" ")]);
    expect(actual).toEqual(expectedMap);
    expect([...columnMigrations.values()].flat()).toHaveLength(179);
  });

  it.each(expectedMap.map(([table]) => table))("declares %s as a new database does, less what an added column cannot have", (table) => {
    const differences = declaredDifferently[table];
    for (const [name, declaration] of columnMigrations.get(table) ?? []) {
      const fresh = tableNamed(table).columns.find((c) => c.name === name);
      if (!fresh) throw new Error(`${table}.${name} is not a column of the table`);
      expect(declaration, `${table}.${name}`).toBe(differences[name] ?? createDeclaration(fresh));
      expect(declaration).not.toMatch(/UNIQUE|COLLATE|CHECK|REFERENCES|CURRENT_TIMESTAMP|PRIMARY/);
    }
  });
});

describe("the schema", () => {
  it("creates 23 tables, parents first", () => {
    expect(schemaStatements).toHaveLength(23);
    expect(tables.map((t) => t.name)).toEqual([
      "settings", "categories", "suppliers", "customers", "products", "purchases", "purchase_items", "sales",
      "sale_items", "expenses", "credit_payments", "customer_debts", "debt_payments", "stock_movements",
      "stock_counts", "stock_count_items", "employees", "payroll_fields", "payslips", "payslip_items",
      "payroll_rates", "duty_schedules", "user_accounts",
    ]);
  });

  it.each([
    ["settings", "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"],
    [
      "credit_payments",
      "CREATE TABLE IF NOT EXISTS credit_payments (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER NOT NULL, " +
        "date TEXT NOT NULL, amount REAL NOT NULL, payment_method TEXT DEFAULT 'Espèces', notes TEXT DEFAULT '', " +
        "created_at TEXT DEFAULT CURRENT_TIMESTAMP, FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE)",
    ],
  ])("writes %s in full", (table, expected) => {
    expect(schemaStatements[tables.findIndex((t) => t.name === table)]).toBe(expected);
  });

  it("declares the account rules", () => {
    const statement = schemaStatements[tables.length - 1];
    expect(statement).toContain("role TEXT NOT NULL UNIQUE CHECK (role IN ('manager', 'stock', 'seller'))");
    expect(statement).toContain("username TEXT NOT NULL COLLATE NOCASE UNIQUE");
  });

  it("creates 17 indexes: the unique account rules, a sale's and a payslip's lines, then the partial ones", () => {
    expect(indexStatements).toHaveLength(17);
    expect(indexStatements[7]).toBe("CREATE INDEX IF NOT EXISTS idx_employees_name ON employees(last_name, first_name)");
    expect(indexStatements[9]).toBe(
      "CREATE UNIQUE INDEX IF NOT EXISTS idx_user_accounts_username ON user_accounts(username COLLATE NOCASE)",
    );
    expect(indexStatements[10]).toBe("CREATE UNIQUE INDEX IF NOT EXISTS idx_user_accounts_role ON user_accounts(role)");
    expect(indexStatements[11]).toBe("CREATE INDEX IF NOT EXISTS idx_sale_items_sale ON sale_items(sale_id)");
    expect(indexStatements[12]).toBe("CREATE INDEX IF NOT EXISTS idx_payslip_items_payslip ON payslip_items(payslip_id)");
    expect(indexStatements.slice(13)).toEqual([
      "CREATE INDEX IF NOT EXISTS idx_sales_open ON sales(total, paid) WHERE ROUND(total * 100) > ROUND(paid * 100)",
      "CREATE INDEX IF NOT EXISTS idx_sale_items_unmended ON sale_items(base_quantity) WHERE base_quantity <= 0",
      "CREATE INDEX IF NOT EXISTS idx_purchase_items_unmended ON purchase_items(base_quantity) WHERE base_quantity <= 0",
      "CREATE INDEX IF NOT EXISTS idx_products_unmended ON products(id) WHERE purchase_unit IS NULL OR purchase_unit = '' " +
        "OR sale_unit IS NULL OR sale_unit = '' OR sub_per_purchase <= 0 OR detail_per_sub <= 0",
    ]);
  });
});
