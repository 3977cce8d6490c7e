// The dashboard's five reads. Every count and sum is made by the database in
// one statement, so the eight indicators come from one state of the data.

import { selectRows } from "../db/access";
import type { SqlRow } from "../platform";
import { lowStockSql, nearExpirySql, unitCostSql } from "../db/stockRules";

export interface DashboardIndicators {
  products: number;
  low_count: number;
  expiry_count: number;
  stock_value: number;
  today_sale_count: number;
  today_sales: number;
  credits: number;
  month_sales: number;
}

export interface DashboardData {
  k: DashboardIndicators;
  low: SqlRow[];
  exp: SqlRow[];
  sales: SqlRow[];
  movements: SqlRow[];
}

// Sale dates are local calendar dates; the expiry window is not. The month
// is a range of dates so that the date index finds its sales.
const today = "date('now', 'localtime')";
const monthStart = "date('now', 'localtime', 'start of month')";
const nextMonthStart = "date('now', 'localtime', 'start of month', '+1 month')";

// The catalogue's four figures come from one pass over the medicines.
const indicatorSql = `SELECT catalogue.*,
  (SELECT COUNT(*) FROM sales WHERE date = ${today}) AS today_sale_count,
  (SELECT COALESCE(SUM(total), 0) FROM sales WHERE date = ${today}) AS today_sales,
  (SELECT COALESCE(SUM(total - paid), 0) FROM sales WHERE ROUND(total * 100) > ROUND(paid * 100))
    + (SELECT COALESCE(SUM(amount - paid), 0) FROM customer_debts WHERE ROUND(amount * 100) > ROUND(paid * 100)) AS credits,
  (SELECT COALESCE(SUM(total), 0) FROM sales WHERE date >= ${monthStart} AND date < ${nextMonthStart}) AS month_sales
FROM (SELECT COUNT(*) AS products,
    COUNT(CASE WHEN ${lowStockSql} THEN 1 END) AS low_count,
    COUNT(CASE WHEN ${nearExpirySql} THEN 1 END) AS expiry_count,
    COALESCE(SUM(products.stock * ${unitCostSql("products")}), 0) AS stock_value
  FROM products WHERE active = 1) AS catalogue`;

const lowSql = `SELECT * FROM products WHERE active = 1 AND ${lowStockSql} ORDER BY stock ASC LIMIT 6`;
const expirySql = `SELECT * FROM products WHERE active = 1 AND ${nearExpirySql} ORDER BY expiry_date LIMIT 6`;
const salesSql =
  "SELECT sales.*, customers.name AS customer FROM sales LEFT JOIN customers ON customers.id = sales.customer_id " +
  "ORDER BY sales.id DESC LIMIT 7";
const movementsSql =
  "SELECT stock_movements.*, products.name AS product FROM stock_movements " +
  "JOIN products ON products.id = stock_movements.product_id ORDER BY stock_movements.id DESC LIMIT 6";

// The five reads, for the benchmark's raw baseline too.
export const dashboardReads: readonly string[] = [indicatorSql, lowSql, expirySql, salesSql, movementsSql];

// The five reads at once; any failure fails the whole load.
export async function loadDashboard(): Promise<DashboardData> {
  const [indicators, low, exp, sales, movements] = await Promise.all([
    selectRows<DashboardIndicators>(indicatorSql),
    selectRows(lowSql),
    selectRows(expirySql),
    selectRows(salesSql),
    selectRows(movementsSql),
  ]);
  return { k: indicators[0], low, exp, sales, movements };
}
