// The period report: four reads made together, the grouping and valuations
// done by the database, and only the totals added up here.

import { selectRows } from "../db/access";
import { readStoredNumber } from "../db/numbers";
import type { SqlRow } from "../platform";
import { lowStockSql, nearExpirySql, unitCostSql } from "../db/stockRules";

export interface BestSeller {
  product_id: number | null;
  product_name: string;
  base_quantity: number;
  revenue: number;
  // Null when none of the group's lines still has its medicine row.
  cost: number | null;
}

export interface StockSummary {
  products: number;
  stock_value: number;
  low_count: number;
  expiry_count: number;
}

export interface PeriodReport {
  sales: SqlRow[];
  expenses: SqlRow[];
  items: BestSeller[];
  revenue: number;
  expense: number;
  cost: number;
  profit: number;
  stock: StockSummary;
}

const salesSql =
  "SELECT sales.*, customers.name AS customer FROM sales LEFT JOIN customers ON customers.id = sales.customer_id " +
  "WHERE sales.date BETWEEN $1 AND $2 ORDER BY sales.date ASC";

const expensesSql = "SELECT * FROM expenses WHERE date BETWEEN $1 AND $2 ORDER BY date";

// Lines saved before detail units were stored count their own quantity.
const detailUnits = "(CASE WHEN sale_items.base_quantity > 0 THEN sale_items.base_quantity ELSE sale_items.quantity END)";

// Valued at today's cost; a line whose medicine is gone adds NULL, which SUM skips.
const bestSellersSql = `SELECT sale_items.product_id AS product_id, sale_items.product_name AS product_name,
  SUM(${detailUnits}) AS base_quantity,
  SUM(sale_items.total) AS revenue,
  SUM(${detailUnits} * ${unitCostSql("products")}) AS cost
FROM sale_items
JOIN sales ON sales.id = sale_items.sale_id
LEFT JOIN products ON products.id = sale_items.product_id
WHERE sales.date BETWEEN $1 AND $2
GROUP BY sale_items.product_id, sale_items.product_name
ORDER BY revenue DESC`;

const stockSummarySql = `SELECT COUNT(*) AS products,
  COALESCE(SUM(products.stock * ${unitCostSql("products")}), 0) AS stock_value,
  COALESCE(SUM(CASE WHEN ${lowStockSql} THEN 1 ELSE 0 END), 0) AS low_count,
  COALESCE(SUM(CASE WHEN ${nearExpirySql} THEN 1 ELSE 0 END), 0) AS expiry_count
FROM products WHERE active = 1`;

// Year-month-day texts order as the dates do; an emptied field is the empty
// text, below every date.
export function periodIsValid(start: string, end: string): boolean {
  return start <= end;
}

// From the first of the current local month to today.
export function defaultPeriod(today: string): { start: string; end: string } {
  return { start: `${today.slice(0, 7)}-01`, end: today };
}

function sumOf<T>(rows: readonly T[], pick: (row: T) => unknown): number {
  return rows.reduce((sum, row) => {
    const value = pick(row);
    return sum + (typeof value === "number" || typeof value === "string" ? readStoredNumber(value) : 0);
  }, 0);
}

export function summarisePeriod(
  sales: SqlRow[],
  expenses: SqlRow[],
  items: BestSeller[],
  stock: StockSummary,
): PeriodReport {
  const revenue = sumOf(sales, (sale) => sale.total);
  const expense = sumOf(expenses, (row) => row.amount);
  const cost = sumOf(items, (item) => item.cost);
  return { sales, expenses, items, revenue, expense, cost, profit: revenue - cost - expense, stock };
}

// The period's reads (the first three take the period's first and last day),
// for the benchmark's raw baseline too.
export const periodReportReads: readonly string[] = [salesSql, expensesSql, bestSellersSql, stockSummarySql];

export async function loadPeriodReport(start: string, end: string): Promise<PeriodReport> {
  const period = [start, end];
  const [sales, expenses, items, stock] = await Promise.all([
    selectRows(salesSql, period),
    selectRows(expensesSql, period),
    selectRows<BestSeller>(bestSellersSql, period),
    selectRows<StockSummary>(stockSummarySql),
  ]);
  return summarisePeriod(sales, expenses, items, stock[0]);
}

// The medicines for the full stock document, read at the moment of printing.
export function readActiveProducts(): Promise<SqlRow[]> {
  return selectRows("SELECT * FROM products WHERE active = 1 ORDER BY name");
}

export function margin(item: BestSeller): number {
  return readStoredNumber(item.revenue) - readStoredNumber(item.cost);
}
