// The statements that give a database its 23 tables and 17 indexes. All are
// "IF NOT EXISTS" and leave what exists alone; an opening sends only those of
// the tables and indexes the file lacks, to spare the start-up round trips.

import type { DatabaseHandle } from "./handle";
import { createTableStatement, tables } from "./columns";
import { roleIndex, unmendedProducts } from "./migrations";

export const schemaStatements: readonly string[] = tables.map(createTableStatement);

interface Index {
  readonly name: string;
  readonly table: string;
  readonly columns: string;
  readonly unique?: boolean;
  // A partial index holds only the rows this condition keeps.
  readonly where?: string;
}

export const usernameIndex = "idx_user_accounts_username";

const indexes: readonly Index[] = [
  { name: "idx_products_name", table: "products", columns: "name" },
  { name: "idx_products_expiry", table: "products", columns: "expiry_date" },
  { name: "idx_sales_date", table: "sales", columns: "date" },
  { name: "idx_customer_debts_date", table: "customer_debts", columns: "date" },
  { name: "idx_customer_debts_customer", table: "customer_debts", columns: "customer_id" },
  { name: "idx_movements_date", table: "stock_movements", columns: "date" },
  { name: "idx_payslips_period", table: "payslips", columns: "period" },
  { name: "idx_employees_name", table: "employees", columns: "last_name, first_name" },
  { name: "idx_duty_dates", table: "duty_schedules", columns: "start_date, end_date" },
  // On a migrated user_accounts these two are the only rules that keep roles
  // and user names unique.
  { name: usernameIndex, table: "user_accounts", columns: "username COLLATE NOCASE", unique: true },
  { name: roleIndex, table: "user_accounts", columns: "role", unique: true },
  // A sale's or a payslip's lines, and the period figures that join them.
  { name: "idx_sale_items_sale", table: "sale_items", columns: "sale_id" },
  { name: "idx_payslip_items_payslip", table: "payslip_items", columns: "payslip_id" },
  // Sales still owed, for the dashboard's credits and the debts list; the
  // condition is theirs word for word, so the planner takes this index.
  { name: "idx_sales_open", table: "sales", columns: "total, paid", where: "ROUND(total * 100) > ROUND(paid * 100)" },
  // The lines the start-up fix-up still has to mend (none, once mended), so
  // it no longer reads every line at each start.
  { name: "idx_sale_items_unmended", table: "sale_items", columns: "base_quantity", where: "base_quantity <= 0" },
  { name: "idx_purchase_items_unmended", table: "purchase_items", columns: "base_quantity", where: "base_quantity <= 0" },
  { name: "idx_products_unmended", table: "products", columns: "id", where: unmendedProducts },
];

function indexStatement(index: Index): string {
  const where = index.where === undefined ? "" : ` WHERE ${index.where}`;
  return `CREATE ${index.unique ? "UNIQUE " : ""}INDEX IF NOT EXISTS ${index.name} ON ${index.table}(${index.columns})${where}`;
}

export const indexStatements: readonly string[] = indexes.map(indexStatement);

// The names of the tables and indexes the file holds, in one read.
export async function presentSchema(db: DatabaseHandle): Promise<ReadonlySet<string>> {
  const rows = await db.select<{ name: string }>("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')");
  return new Set(rows.map((row) => row.name));
}

export async function createTables(db: DatabaseHandle, present: ReadonlySet<string>): Promise<void> {
  for (const table of tables) if (!present.has(table.name)) await db.execute(createTableStatement(table));
}

// Runs after the column migrations, so every indexed column exists.
export async function createIndexes(db: DatabaseHandle, present: ReadonlySet<string>): Promise<void> {
  for (const index of indexes) if (!present.has(index.name)) await db.execute(indexStatement(index));
}
