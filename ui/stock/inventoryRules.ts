// The rules of a physical count and of a quick correction: which medicines
// are listed, what a count field is worth, and the one batch each writes.

import type { SqlStatement } from "../db/access";
import { lastInsertIdRef } from "../db/access";
import { roundQuantity } from "../db/money";
import { typedText } from "../db/numbers";
import type { UnitRecord } from "../db/units";
import { readNumberField, type NumberRules } from "../shell/controls/NumberField";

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

// What each count field holds: the text typed, first the loaded stock.
export type CountValues = Readonly<Record<number, string>>;

export interface CorrectionDraft extends InventoryProduct {
  new_stock: string;
  reason: string;
}

// A stock may hold any fraction the sales left: no step for a count.
export const countRules: NumberRules = { min: 0 };
export const correctionRules: NumberRules = { min: 0, step: 0.01, required: true };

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
  // Every text contains the empty one: no need to read every row for it.
  if (search === "") return [...products];
  return products.filter((product) => matchesSearch(product, search));
}

// Every count field starts from the stock as loaded.
export function initialCountValues(products: readonly InventoryProduct[]): Record<number, string> {
  return Object.fromEntries(products.map((product) => [product.id, typedText(product.stock)]));
}

export type CountReading = { ok: true; counted: number } | { ok: false; message: string };

// An emptied field counts 0; a medicine without a field keeps its stock; a
// field that cannot be read (or below 0) stops the count with its message.
export function readCount(product: InventoryProduct, text: string | undefined): CountReading {
  if (text === undefined) return { ok: true, counted: product.stock };
  const read = readNumberField(product.name, text, countRules);
  if (!read.ok) return read;
  return { ok: true, counted: roundQuantity(read.value ?? 0) };
}

// The difference shown while typing; none while the field is unreadable.
export function countDifference(product: InventoryProduct, text: string | undefined): number | null {
  const read = readCount(product, text);
  return read.ok ? roundQuantity(read.counted - product.stock) : null;
}

export type CountBatch = { ok: true; statements: SqlStatement[] } | { ok: false; message: string };

// One transaction: the count, one line per medicine, and for each medicine
// that differs its new stock and an adjustment movement. The first field that
// cannot be read stops it before anything is written.
export function countStatements(
  products: readonly InventoryProduct[],
  values: CountValues,
  reference: string,
  today: string,
): CountBatch {
  const statements: SqlStatement[] = [
    { sql: "INSERT INTO stock_counts(reference,date,notes) VALUES ($1,$2,$3)", params: [reference, today, countReason] },
  ];
  for (const product of products) {
    const read = readCount(product, values[product.id]);
    if (!read.ok) return read;
    const { counted } = read;
    const difference = roundQuantity(counted - product.stock);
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
  return { ok: true, statements };
}

export function startCorrection(product: InventoryProduct): CorrectionDraft {
  return { ...product, new_stock: typedText(product.stock), reason: "" };
}

export function correctionLabel(draft: Pick<CorrectionDraft, "sale_unit">): string {
  const unit = draft.sale_unit;
  const shown = unit === undefined || unit === null || unit === "" ? "unités de détail" : String(unit);
  return `Nouveau stock total en ${shown}`;
}

export type CorrectionReading = { ok: true; newStock: number } | { ok: false; message: string };

// The new stock as typed, held to six decimals.
export function readCorrection(draft: CorrectionDraft): CorrectionReading {
  const read = readNumberField(correctionLabel(draft), draft.new_stock, correctionRules);
  if (!read.ok) return read;
  if (read.value === null) return { ok: false, message: correctionRefusal };
  return { ok: true, newStock: roundQuantity(read.value) };
}

export const correctionRefusal = "Le nouveau stock doit être un nombre positif ou nul.";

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
      params: [draft.id, "Ajustement", roundQuantity(newStock - draft.stock), draft.reason.trim(), reference, today],
    },
  ];
}
