// The one description of the 23 tables. The CREATE TABLE texts of a new
// database and the declarations that bring an older table up to date are both
// generated from it.

export type SqlType = "TEXT" | "INTEGER" | "REAL";

export type ColumnDefault = { text: string } | { number: number } | "now";

export interface Column {
  readonly name: string;
  readonly type: SqlType;
  readonly primaryKey?: "autoincrement" | "plain";
  readonly notNull?: boolean;
  readonly nocase?: boolean;
  readonly unique?: boolean;
  readonly oneOf?: readonly string[];
  readonly default?: ColumnDefault;
  // Default given instead of the type's empty value when the column, NOT
  // NULL without a default, has to be added to a table that may hold rows.
  readonly defaultWhenAdded?: string;
}

export interface ForeignKey {
  readonly column: string;
  readonly parent: string;
  readonly cascade: boolean;
}

export interface Table {
  readonly name: string;
  readonly columns: readonly Column[];
  readonly foreignKeys?: readonly ForeignKey[];
  // First and last column of the span that an older table is brought up to
  // date with; by default every column but the primary key.
  readonly addedSpan?: { readonly from: string; readonly to: string };
}

interface Options {
  notNull?: boolean;
  nocase?: boolean;
  unique?: boolean;
  oneOf?: readonly string[];
  default?: string | number;
  defaultWhenAdded?: string;
}

function column(name: string, type: SqlType, options: Options): Column {
  const { default: value, ...rest } = options;
  if (value === undefined) return { name, type, ...rest };
  return { name, type, ...rest, default: typeof value === "number" ? { number: value } : { text: value } };
}

const text = (name: string, options: Options = {}) => column(name, "TEXT", options);
const integer = (name: string, options: Options = {}) => column(name, "INTEGER", options);
const real = (name: string, options: Options = {}) => column(name, "REAL", options);
const required = { notNull: true };
const empty = { default: "" };
const zero = { notNull: true, default: 0 };
const id: Column = { name: "id", type: "INTEGER", primaryKey: "autoincrement" };
const textKey = (name: string): Column => ({ name, type: "TEXT", primaryKey: "plain" });
const createdAt: Column = { name: "created_at", type: "TEXT", default: "now" };
const updatedAt: Column = { name: "updated_at", type: "TEXT", default: "now" };
const uniqueReference = text("reference", { notNull: true, unique: true });

export const roles = ["manager", "stock", "seller"] as const;

// In creation order: a parent always comes before the tables that refer to it.
export const tables: readonly Table[] = [
  { name: "settings", columns: [textKey("key"), text("value", required)] },
  { name: "categories", columns: [id, text("name", { notNull: true, unique: true })] },
  {
    name: "suppliers",
    columns: [id, text("name", required), text("phone", empty), text("address", empty), text("nif", empty), text("stat", empty), createdAt],
  },
  { name: "customers", columns: [id, text("name", required), text("phone", empty), text("address", empty), createdAt] },
  {
    name: "products",
    columns: [
      id,
      text("code", { notNull: true, unique: true }),
      text("name", required),
      text("generic_name", empty),
      text("category", empty),
      text("form", empty),
      text("dosage", empty),
      text("unit", { default: "Unité" }),
      text("purchase_unit", { default: "Boîte" }),
      text("sub_unit", empty),
      text("sale_unit", { default: "Unité" }),
      real("sub_per_purchase", { notNull: true, default: 1 }),
      real("detail_per_sub", { notNull: true, default: 1 }),
      real("sale_price_sub", zero),
      real("sale_price_purchase", zero),
      integer("fractional_sale", zero),
      text("barcode", empty),
      real("purchase_price", zero),
      real("sale_price", zero),
      real("stock", zero),
      real("min_stock", zero),
      text("batch_number", empty),
      text("expiry_date", empty),
      integer("supplier_id"),
      integer("prescription_required", zero),
      integer("active", { notNull: true, default: 1 }),
      createdAt,
      updatedAt,
    ],
    // The unit model, and `unit`, from which older rows take their labels.
    addedSpan: { from: "unit", to: "fractional_sale" },
  },
  {
    name: "purchases",
    columns: [id, uniqueReference, integer("supplier_id"), text("date", required), real("total", zero), real("paid", zero), text("notes", empty), createdAt],
  },
  {
    name: "purchase_items",
    columns: [
      id,
      integer("purchase_id", required),
      integer("product_id", required),
      real("quantity", required),
      real("unit_price", required),
      text("purchase_unit", empty),
      real("base_quantity", zero),
      text("batch_number", empty),
      text("expiry_date", empty),
    ],
    foreignKeys: [{ column: "purchase_id", parent: "purchases", cascade: true }],
  },
  {
    name: "sales",
    columns: [
      id,
      uniqueReference,
      integer("customer_id"),
      text("date", required),
      real("subtotal", zero),
      real("discount", zero),
      real("total", zero),
      real("paid", zero),
      text("payment_method", { default: "Espèces" }),
      text("status", { default: "Payée" }),
      text("notes", empty),
      createdAt,
    ],
  },
  {
    name: "sale_items",
    columns: [
      id,
      integer("sale_id", required),
      integer("product_id", required),
      text("product_name", required),
      real("quantity", required),
      text("sale_unit", { default: "Unité" }),
      real("base_quantity", zero),
      real("unit_price", required),
      real("total", required),
    ],
    foreignKeys: [{ column: "sale_id", parent: "sales", cascade: true }],
  },
  {
    name: "expenses",
    columns: [id, text("date", required), text("category", required), text("label", required), real("amount", required), text("notes", empty), createdAt],
  },
  {
    name: "credit_payments",
    columns: [
      id,
      integer("sale_id", required),
      text("date", required),
      real("amount", required),
      text("payment_method", { default: "Espèces" }),
      text("notes", empty),
      createdAt,
    ],
    foreignKeys: [{ column: "sale_id", parent: "sales", cascade: true }],
  },
  {
    name: "customer_debts",
    columns: [
      id,
      uniqueReference,
      integer("customer_id", required),
      text("date", required),
      text("description", required),
      real("amount", zero),
      real("paid", zero),
      text("status", { default: "Crédit" }),
      text("notes", empty),
      createdAt,
    ],
    foreignKeys: [{ column: "customer_id", parent: "customers", cascade: false }],
  },
  {
    name: "debt_payments",
    columns: [
      id,
      integer("debt_id", required),
      text("date", required),
      real("amount", required),
      text("payment_method", { default: "Espèces" }),
      text("notes", empty),
      createdAt,
    ],
    foreignKeys: [{ column: "debt_id", parent: "customer_debts", cascade: true }],
  },
  {
    name: "stock_movements",
    columns: [
      id,
      integer("product_id", required),
      text("type", required),
      real("quantity", required),
      text("reason", empty),
      text("reference", empty),
      text("date", required),
      createdAt,
    ],
  },
  { name: "stock_counts", columns: [id, uniqueReference, text("date", required), text("notes", empty), createdAt] },
  {
    name: "stock_count_items",
    columns: [
      id,
      integer("count_id", required),
      integer("product_id", required),
      real("expected", required),
      real("counted", required),
      real("difference", required),
    ],
  },
  {
    name: "employees",
    columns: [
      id,
      text("employee_code", { notNull: true, unique: true }),
      text("last_name", required),
      text("first_name", empty),
      text("gender", empty),
      text("birth_date", empty),
      text("cin", empty),
      text("phone", empty),
      text("email", empty),
      text("address", empty),
      text("job_title", empty),
      text("department", empty),
      text("hire_date", empty),
      text("contract_type", { default: "CDI" }),
      real("base_salary", zero),
      text("cnaps_number", empty),
      text("ostie_number", empty),
      integer("dependents", zero),
      integer("active", { notNull: true, default: 1 }),
      createdAt,
      updatedAt,
    ],
  },
  {
    name: "payroll_fields",
    columns: [
      id,
      text("code", { notNull: true, unique: true }),
      text("label", required),
      text("field_type", { notNull: true, default: "earning" }),
      real("default_amount", zero),
      integer("taxable", { notNull: true, default: 1 }),
      integer("social_base", { notNull: true, default: 1 }),
      integer("active", { notNull: true, default: 1 }),
      integer("sort_order", zero),
    ],
  },
  {
    name: "payslips",
    columns: [
      id,
      uniqueReference,
      integer("employee_id", required),
      text("period", required),
      text("pay_date", required),
      ...[
        "base_salary",
        "gross_salary",
        "taxable_salary",
        "cnaps_employee",
        "cnaps_employer",
        "ostie_employee",
        "ostie_employer",
        "irsa",
        "total_earnings",
        "total_deductions",
        "net_salary",
      ].map((name) => real(name, zero)),
      ...["use_cnaps", "use_ostie", "use_irsa"].map((name) => integer(name, { notNull: true, default: 1 })),
      text("status", { default: "Validé" }),
      createdAt,
    ],
    foreignKeys: [{ column: "employee_id", parent: "employees", cascade: false }],
  },
  {
    name: "payslip_items",
    columns: [
      id,
      integer("payslip_id", required),
      text("code", empty),
      text("label", required),
      text("field_type", { notNull: true, defaultWhenAdded: "earning" }),
      real("amount", zero),
      integer("taxable", zero),
      integer("social_base", zero),
    ],
    foreignKeys: [{ column: "payslip_id", parent: "payslips", cascade: true }],
  },
  {
    name: "payroll_rates",
    columns: [textKey("key"), real("value", required), text("source_url", empty), text("effective_date", empty), updatedAt],
  },
  {
    name: "duty_schedules",
    columns: [
      id,
      uniqueReference,
      text("period_type", { notNull: true, default: "Hebdomadaire" }),
      text("start_date", required),
      text("end_date", required),
      text("start_time", { default: "08:00" }),
      text("end_time", { default: "08:00" }),
      integer("employee_id"),
      text("label", { default: "Pharmacie de garde" }),
      text("status", { default: "Planifiée" }),
      text("notes", empty),
      createdAt,
      updatedAt,
    ],
    foreignKeys: [{ column: "employee_id", parent: "employees", cascade: false }],
  },
  {
    name: "user_accounts",
    columns: [
      id,
      text("role", { notNull: true, unique: true, oneOf: roles, defaultWhenAdded: "seller" }),
      text("full_name", { notNull: true, default: "" }),
      text("username", { notNull: true, nocase: true, unique: true }),
      text("password_hash", required),
      text("password_salt", required),
      text("secret_question", { notNull: true, default: "" }),
      text("secret_answer_hash", { notNull: true, default: "" }),
      text("secret_answer_salt", { notNull: true, default: "" }),
      integer("must_change_password", { notNull: true, default: 1 }),
      integer("active", { notNull: true, default: 1 }),
      createdAt,
      updatedAt,
    ],
  },
];

export function tableNamed(name: string): Table {
  const found = tables.find((table) => table.name === name);
  if (!found) throw new Error(`unknown table ${name}`);
  return found;
}

function quoted(value: string): string {
  return `'${value.replaceAll("'", "''")}'`;
}

function defaultClause(value: ColumnDefault): string {
  if (value === "now") return " DEFAULT CURRENT_TIMESTAMP";
  if ("number" in value) return ` DEFAULT ${value.number}`;
  return ` DEFAULT ${quoted(value.text)}`;
}

// The column as a new database declares it, without its name.
export function createDeclaration(c: Column): string {
  let out: string = c.type;
  if (c.primaryKey) out += c.primaryKey === "autoincrement" ? " PRIMARY KEY AUTOINCREMENT" : " PRIMARY KEY";
  if (c.notNull) out += " NOT NULL";
  if (c.nocase) out += " COLLATE NOCASE";
  if (c.unique) out += " UNIQUE";
  if (c.oneOf) out += ` CHECK (${c.name} IN (${c.oneOf.map(quoted).join(", ")}))`;
  if (c.default) out += defaultClause(c.default);
  return out;
}

// The column as it can be added to a table that may already hold rows:
// SQLite refuses UNIQUE, NOT NULL without a default and a non-constant
// default there, so those become the nearest constant form. Uniqueness,
// collation, checks and foreign keys stay with new databases.
export function addedDeclaration(c: Column): string {
  let value = c.default === "now" ? { text: "" } : c.default;
  let notNull = c.notNull === true;
  if (notNull && value === undefined) {
    // Id-holding columns: rows that predate them refer to nothing.
    if (c.type === "INTEGER") notNull = false;
    else if (c.defaultWhenAdded !== undefined) value = { text: c.defaultWhenAdded };
    else value = c.type === "TEXT" ? { text: "" } : { number: 0 };
  }
  let out: string = c.type;
  if (notNull) out += " NOT NULL";
  if (value) out += defaultClause(value);
  return out;
}

function foreignKeyClause(key: ForeignKey): string {
  const onDelete = key.cascade ? " ON DELETE CASCADE" : "";
  return `FOREIGN KEY (${key.column}) REFERENCES ${key.parent}(id)${onDelete}`;
}

export function createTableStatement(table: Table): string {
  const parts = [
    ...table.columns.map((c) => `${c.name} ${createDeclaration(c)}`),
    ...(table.foreignKeys ?? []).map(foreignKeyClause),
  ];
  return `CREATE TABLE IF NOT EXISTS ${table.name} (${parts.join(", ")})`;
}

// The columns, with their declarations, that an older table is given when it
// lacks them.
export function addableColumns(table: Table): [string, string][] {
  const columns = table.columns.filter((c) => !c.primaryKey);
  const span = table.addedSpan;
  const chosen = span
    ? columns.slice(
        columns.findIndex((c) => c.name === span.from),
        columns.findIndex((c) => c.name === span.to) + 1,
      )
    : columns;
  return chosen.map((c) => [c.name, addedDeclaration(c)]);
}
