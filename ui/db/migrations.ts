// Brings a database made by an older shape of the application up to date:
// missing columns are added at the end of their tables, then six idempotent
// fix-ups give older rows the values the current model expects. Nothing is
// ever dropped or retyped; one accounts table that cannot be given its roles
// is set aside whole under another name.

import type { DatabaseHandle } from "./handle";
import { addableColumns, tableNamed } from "./columns";

const migratedTables = [
  "customers",
  "suppliers",
  "purchases",
  "purchase_items",
  "sales",
  "expenses",
  "credit_payments",
  "customer_debts",
  "debt_payments",
  "stock_movements",
  "stock_counts",
  "stock_count_items",
  "products",
  "sale_items",
  "employees",
  "payroll_fields",
  "payslips",
  "payslip_items",
  "payroll_rates",
  "duty_schedules",
  "user_accounts",
];

// Table → (column, declaration) pairs, in the order they are added. Table
// and column names come only from here, never from the database or a user.
export const columnMigrations: ReadonlyMap<string, readonly [string, string][]> = new Map(
  migratedTables.map((name) => [name, addableColumns(tableNamed(name))]),
);

// The products the first fix-up changes; an index holds exactly these, so a
// start reads none of the catalogue once it is mended.
export const unmendedProducts =
  "purchase_unit IS NULL OR purchase_unit = '' OR sale_unit IS NULL OR sale_unit = '' " +
  "OR sub_per_purchase <= 0 OR detail_per_sub <= 0";

export const fixUpStatements: readonly string[] = [
  // Older rows had one unit label, `unit`, and no factors.
  "UPDATE products SET purchase_unit = COALESCE(NULLIF(purchase_unit, ''), unit, 'Boîte'), " +
    "sale_unit = COALESCE(NULLIF(sale_unit, ''), unit, 'Unité'), " +
    "sub_per_purchase = CASE WHEN sub_per_purchase <= 0 THEN 1 ELSE sub_per_purchase END, " +
    "detail_per_sub = CASE WHEN detail_per_sub <= 0 THEN 1 ELSE detail_per_sub END " +
    // Only the rows it changes: rewriting a whole catalogue at every start is slow.
    `WHERE ${unmendedProducts}`,
  "UPDATE sale_items SET base_quantity = quantity WHERE base_quantity <= 0",
  "UPDATE purchase_items SET base_quantity = quantity WHERE base_quantity <= 0",
  "UPDATE customers SET created_at = CURRENT_TIMESTAMP WHERE created_at IS NULL OR created_at = ''",
  "UPDATE suppliers SET created_at = CURRENT_TIMESTAMP WHERE created_at IS NULL OR created_at = ''",
  "UPDATE employees SET active = 1 WHERE active IS NULL",
];

interface ColumnInfo {
  table_name: string;
  column_name: string;
}

// Every table's columns in one read, rather than one read per table.
const presentColumnsSql =
  "SELECT tables.name AS table_name, columns.name AS column_name " +
  "FROM sqlite_master AS tables, pragma_table_info(tables.name) AS columns WHERE tables.type = 'table'";

export async function migrateColumns(db: DatabaseHandle): Promise<void> {
  const present = new Set(
    (await db.select<ColumnInfo>(presentColumnsSql)).map((row) => `${row.table_name}.${row.column_name}`),
  );
  for (const [table, columns] of columnMigrations) {
    for (const [column, declaration] of columns) {
      if (!present.has(`${table}.${column}`)) await db.execute(`ALTER TABLE ${table} ADD COLUMN ${column} ${declaration}`);
    }
  }
  for (const statement of fixUpStatements) await db.execute(statement);
}

export const roleIndex = "idx_user_accounts_role";
export const rolelessAccounts = "user_accounts_sans_role";

// An accounts table older than the roles that holds several accounts cannot
// be given them: each row would read the added column's "seller", and the
// unique index over the roles would refuse every start. Nothing tells which
// account held which right, so none is given any: the table is kept whole
// under another name, its names and hashes in the file, and the start makes
// the role accounts anew, asking their first passwords as on a new PC.
// Resolves whether it was set aside.
export async function setAsideRolelessAccounts(db: DatabaseHandle): Promise<boolean> {
  const columns = await db.select<{ name: string }>("PRAGMA table_info(user_accounts)");
  if (columns.length === 0 || columns.some(({ name }) => name === "role")) return false;
  const [{ accounts }] = await db.select<{ accounts: number }>("SELECT count(*) AS accounts FROM user_accounts");
  if (accounts < 2) return false;
  await db.execute(`ALTER TABLE user_accounts RENAME TO ${rolelessAccounts}`);
  return true;
}
