// The stock indicators as SQL, shared by the dashboard and the reports so the
// two pages always agree on what is low, near expiry and worth what.

// Cost of one detail unit; a product whose factors multiply to 0 or less
// counts as sold by the purchase unit.
export function unitCostSql(table: string): string {
  const factors = `${table}.sub_per_purchase * ${table}.detail_per_sub`;
  return `(${table}.purchase_price / (CASE WHEN ${factors} > 0 THEN ${factors} ELSE 1 END))`;
}

// UTC date plus 90 days and no lower bound: expired products stay in.
export const nearExpirySql = "expiry_date <> '' AND date(expiry_date) <= date('now', '+90 day')";

export const lowStockSql = "stock <= min_stock";
