// The rules of a physical count and of a quick correction: which medicines
// are listed, what a count field is worth, and the one batch each writes.

import type { SqlStatement } from "../db/access";
import { lastInsertIdRef } from "../db/access";
import type { UnitRecord } from "../db/units";

export interface InventoryProduct extends UnitRecord {
  id: number;
  code: string;
  name: string;
  category?: string | null;
  batch_number?: string | null;
  expiry_date?: string | null;
  stock: number;
}

export interface StockCount {
  id: number;
  reference: string;
  date: string;
  notes: string | null;
}

// What a count field holds: the loaded stock, or the text typed since.
export type CountValues = Readonly<Record<number, string | number>>;

export interface CorrectionDraft extends InventoryProduct {
  new_stock: string | number;
  reason: string;
}

const countReason = "Inventaire physique";

const setStockSql = "UPDATE products SET stock=$1,updated_at=CURRENT_TIMESTAMP WHERE id=$2";
const movementSql =
  "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) VALUES ($1,$2,$3,$4,$5,$6)";

function lowerText(value: unknown): string {
  return value === null || value === undefined ? "" : String(value).toLowerCase();
}

export function matchesSearch(product: InventoryProduct, search: string): boolean {
  const wanted = search.toLowerCase();
  return [product.name, product.code, product.batch_number, product.category].some((field) =>
    lowerText(field).includes(wanted),
  );
}

export function listedProducts(products: readonly InventoryProduct[], search: string): InventoryProduct[] {
  return products.filter((product) => matchesSearch(product, search));
}

// Every count field starts from the stock as loaded.
export function initialCountValues(products: readonly InventoryProduct[]): Record<number, number> {
  return Object.fromEntries(products.map((product) => [product.id, product.stock]));
}

// An emptied field counts 0; a medicine without a field keeps its stock.
export function countedValue(product: InventoryProduct, values: CountValues): number {
  const value = values[product.id];
  if (value === undefined) return product.stock;
  if (typeof value === "number") return value;
  const text = value.trim();
  return text === "" ? 0 : Number(text);
}

export function countDifference(product: InventoryProduct, values: CountValues): number {
  return countedValue(product, values) - product.stock;
}

// A shelf never holds less than nothing: such a field (or one that is not a
// number) stops the whole count before anything is written.
function checkedCount(product: InventoryProduct, values: CountValues): number {
  const counted = countedValue(product, values);
  if (!Number.isFinite(counted) || counted < 0) {
    throw new Error(`Le stock compté de « ${product.name} » doit être un nombre positif ou nul.`);
  }
  return counted;
}

// One transaction: the count, one line per medicine, and for each medicine
// that differs its new stock and an adjustment movement.
export function countStatements(
  products: readonly InventoryProduct[],
  values: CountValues,
  reference: string,
  today: string,
): SqlStatement[] {
  const statements: SqlStatement[] = [
    { sql: "INSERT INTO stock_counts(reference,date,notes) VALUES ($1,$2,$3)", params: [reference, today, countReason] },
  ];
  for (const product of products) {
    const counted = checkedCount(product, values);
    const difference = counted - product.stock;
    statements.push({
      sql: "INSERT INTO stock_count_items(count_id,product_id,expected,counted,difference) VALUES ($1,$2,$3,$4,$5)",
      params: [lastInsertIdRef(0), product.id, product.stock, counted, difference],
    });
    if (difference !== 0) {
      statements.push({ sql: setStockSql, params: [counted, product.id], minRowsAffected: 1 });
      statements.push({
        sql: movementSql,
        params: [product.id, "Ajustement", difference, countReason, reference, today],
      });
    }
  }
  return statements;
}

export function startCorrection(product: InventoryProduct): CorrectionDraft {
  return { ...product, new_stock: product.stock, reason: "" };
}

// The new stock as typed, or null when it is not a number of 0 or more.
export function correctedStock(draft: CorrectionDraft): number | null {
  const text = String(draft.new_stock).trim();
  const value = text === "" ? Number.NaN : Number(text);
  return Number.isFinite(value) && value >= 0 ? value : null;
}

export function correctionStatements(
  draft: CorrectionDraft,
  newStock: number,
  reference: string,
  today: string,
): SqlStatement[] {
  return [
    { sql: setStockSql, params: [newStock, draft.id] },
    {
      sql: movementSql,
      params: [draft.id, "Ajustement", newStock - draft.stock, draft.reason.trim(), reference, today],
    },
  ];
}
