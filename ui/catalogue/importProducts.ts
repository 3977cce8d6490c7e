// The medicine import: each accepted row updates the medicine of its code or
// adds one, and the whole file is stored as one transaction, without stock
// movements.

import { selectRows, writeBatch, type SqlStatement } from "../db/access";
import { normalizeHeaders } from "./importFormat";
import { importedMedicine, rowIdentity, type ImportedMedicine } from "./importedMedicine";
import type { ImportRow } from "./importRow";

export interface ImportResult {
  added: number;
  updated: number;
  skipped: number;
}

const importedColumns = [
  "name",
  "generic_name",
  "category",
  "form",
  "dosage",
  "unit",
  "purchase_unit",
  "sub_unit",
  "sale_unit",
  "sub_per_purchase",
  "detail_per_sub",
  "barcode",
  "purchase_price",
  "sale_price",
  "sale_price_sub",
  "sale_price_purchase",
  "stock",
  "min_stock",
  "batch_number",
  "expiry_date",
  "prescription_required",
] as const;

const assignments = importedColumns.map((column, i) => `${column}=$${i + 1}`).join(", ");
const updateSql = `UPDATE products SET ${assignments}, active=1, updated_at=CURRENT_TIMESTAMP WHERE code=$${importedColumns.length + 1}`;
const insertSql = `INSERT INTO products (${importedColumns.join(", ")}, code) VALUES (${importedColumns
  .map((_, i) => `$${i + 1}`)
  .join(", ")}, $${importedColumns.length + 1})`;

export const emptyFileMessage = "Le fichier est vide ou ne contient aucun tableau lisible.";
export const noValidRowMessage = "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires.";

// The statements of one accepted row: its category, then the medicine.
export function importStatements(medicine: ImportedMedicine, exists: boolean): SqlStatement[] {
  const statements: SqlStatement[] = [];
  if (medicine.categoryName !== null) {
    statements.push({ sql: "INSERT OR IGNORE INTO categories (name) VALUES ($1)", params: [medicine.categoryName] });
  }
  const params = [...importedColumns.map((column) => medicine[column]), medicine.code];
  statements.push(exists ? { sql: updateSql, params, minRowsAffected: 1 } : { sql: insertSql, params });
  return statements;
}

export async function importProducts(rows: readonly ImportRow[]): Promise<ImportResult> {
  if (rows.length === 0) throw new Error(emptyFileMessage);
  const result: ImportResult = { added: 0, updated: 0, skipped: 0 };
  const seenCodes = new Set<string>();
  const statements: SqlStatement[] = [];

  for (const row of rows) {
    const normalized = normalizeHeaders(row);
    const { code, name } = rowIdentity(normalized);
    // Within one file codes are compared ignoring case; the first row wins.
    if (code === "" || name === "" || seenCodes.has(code.toLowerCase())) {
      result.skipped += 1;
      continue;
    }
    seenCodes.add(code.toLowerCase());
    const medicine = importedMedicine(normalized);
    const found = await selectRows("SELECT id FROM products WHERE code=$1", [code]);
    const exists = found.length > 0;
    statements.push(...importStatements(medicine, exists));
    if (exists) result.updated += 1;
    else result.added += 1;
  }

  if (result.added + result.updated === 0) throw new Error(noValidRowMessage);
  await writeBatch(statements);
  return result;
}
