// The statements that give a database its 23 tables and 13 indexes. All are
// "IF NOT EXISTS": they run at every opening and leave what exists alone.

import type { DatabaseHandle } from "./database";
import { createTableStatement, tables } from "./columns";

export const schemaStatements: readonly string[] = tables.map(createTableStatement);

interface Index {
  readonly name: string;
  readonly table: string;
  readonly columns: string;
  readonly unique?: boolean;
}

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
  { name: "idx_user_accounts_username", table: "user_accounts", columns: "username COLLATE NOCASE", unique: true },
  { name: "idx_user_accounts_role", table: "user_accounts", columns: "role", unique: true },
  // A sale's or a payslip's lines, and the period figures that join them.
  { name: "idx_sale_items_sale", table: "sale_items", columns: "sale_id" },
  { name: "idx_payslip_items_payslip", table: "payslip_items", columns: "payslip_id" },
];

export const indexStatements: readonly string[] = indexes.map(
  (index) =>
    `CREATE ${index.unique ? "UNIQUE " : ""}INDEX IF NOT EXISTS ${index.name} ON ${index.table}(${index.columns})`,
);

// Runs after the column migrations, so every indexed column exists.
export async function createIndexes(db: DatabaseHandle): Promise<void> {
  for (const statement of indexStatements) await db.execute(statement);
}
