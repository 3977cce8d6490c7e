// The medicine import: each accepted row updates the medicine of its code or
// adds one, and the whole file is stored as one transaction, with a movement
// for every stock it changes on a known medicine. An update writes only what
// the row's filled cells give. Every row left out is named with its line and
// the reason.

import { selectRows, writeBatch, type SqlStatement } from "../db/access";
import { newImportMovement, stockDifferenceMovement } from "../db/importMovement";
import { leftOutList, missingIdentity, type LeftOutRow } from "../db/leftOutRows";
import { hasIdentityColumns, medicineCells, rowIdentity, type MedicineCells } from "../db/medicineRow";
import { importedColumnOrder, importedMedicine, type ImportedColumn, type ImportedMedicine, type StoredMedicine } from "./importedMedicine";
import { refusedRow } from "../db/rowRefusals";
import type { ImportLine, ImportRow } from "./importRow";
import { forEachInSteps, noProgress, startStoring, stopIfCancelled, type ImportStop, type Progress } from "../db/inSteps";

export interface ImportResult {
  added: number;
  updated: number;
  skipped: LeftOutRow[];
}

export const emptyFileMessage = "Le fichier est vide ou ne contient aucun tableau lisible.";
export const noValidRowMessage = "Aucune ligne valide. Les colonnes Code et Nom sont obligatoires.";
export const importMovementReason = "Import de médicaments";

// When the headers lack a code or a name column, the message says which
// columns the file does have, so a title row or a misspelt header shows;
// otherwise it names the rows and why each was left out.
function noValidRowText(first: ImportRow, skipped: readonly LeftOutRow[]): string {
  if (hasIdentityColumns(medicineCells(first))) return `${noValidRowMessage} ${capitalized(leftOutList(skipped))}.`;
  const found = [...first.keys()].map((header) => header.trim()).filter((header) => header !== "");
  return `${noValidRowMessage} Colonnes trouvées : ${found.length === 0 ? "aucune" : found.join(", ")}.`;
}

function capitalized(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

const insertedColumns = [...importedColumnOrder, "code"] as const;

// The new medicines in one statement, in file order, their values passed as
// one JSON list of rows: one statement per medicine made the page send and
// the host read and compile the same text thousands of times.
export function insertStatement(medicines: readonly ImportedMedicine[]): SqlStatement {
  const values = insertedColumns.map((_, i) => `value ->> ${i}`).join(", ");
  return {
    sql: `INSERT INTO products (${insertedColumns.join(", ")}) SELECT ${values} FROM json_each($1) ORDER BY key`,
    params: [JSON.stringify(medicines.map((medicine) => insertedColumns.map((column) => medicine[column])))],
  };
}

// Guarded, so that a code changed since it was read refuses the whole batch.
function updateStatement(medicine: ImportedMedicine, columns: readonly ImportedColumn[]): SqlStatement {
  const assignments = columns.map((column, i) => `${column}=$${i + 1}`).join(", ");
  return {
    sql: `UPDATE products SET ${assignments}, active=1, updated_at=CURRENT_TIMESTAMP WHERE code=$${columns.length + 1}`,
    params: [...columns.map((column) => medicine[column]), medicine.code],
    minRowsAffected: 1,
  };
}

// The stored medicines of these codes, found by exact code (case counts),
// removed ones included: one read for the whole file, the codes passed as
// one JSON list.
async function storedMedicines(codes: readonly string[]): Promise<Map<string, StoredMedicine>> {
  const rows = await selectRows<StoredMedicine & { code: string }>(
    "SELECT code, fractional_sale, sub_per_purchase, detail_per_sub, sale_price, sale_price_sub, sale_price_purchase " +
      "FROM products WHERE code IN (SELECT value FROM json_each($1))",
    [JSON.stringify(codes)],
  );
  return new Map(rows.map((row) => [row.code, row]));
}

interface AcceptedRow {
  line: number;
  code: string;
  cells: MedicineCells;
}

// Until the batch is handed to the write queue, `stop` can cancel the import
// between two slices of rows; nothing is stored then.
export async function importProducts(rows: readonly ImportLine[], progress: Progress = noProgress, stop?: ImportStop): Promise<ImportResult> {
  if (rows.length === 0) throw new Error(emptyFileMessage);
  const signal = stop?.signal;
  const result: ImportResult = { added: 0, updated: 0, skipped: [] };
  // The first line of each code, in lower case.
  const seenCodes = new Map<string, number>();
  const accepted: AcceptedRow[] = [];

  await forEachInSteps(
    rows,
    ({ line, row, heading }) => {
      const cells = medicineCells(row);
      const refused = refusedRow(heading, cells);
      if (refused !== null) {
        result.skipped.push({ line, reason: refused });
        return;
      }
      const { code, name } = rowIdentity(cells);
      const missing = missingIdentity(code, name);
      if (missing !== null) {
        result.skipped.push({ line, reason: missing });
        return;
      }
      // Within one file codes are compared ignoring case; the first row wins.
      const firstLine = seenCodes.get(code.toLowerCase());
      if (firstLine !== undefined) {
        result.skipped.push({ line, reason: `code ${code} déjà présent ligne ${firstLine}` });
        return;
      }
      seenCodes.set(code.toLowerCase(), line);
      accepted.push({ line, code, cells });
    },
    progress,
    signal,
  );

  const stored = await storedMedicines(accepted.map(({ code }) => code));
  stopIfCancelled(signal);
  const statements: SqlStatement[] = [];
  const added: ImportedMedicine[] = [];
  const categories = new Set<string>();
  const movement = newImportMovement();
  await forEachInSteps(
    accepted,
    ({ line, code, cells }) => {
      const kept = stored.get(code) ?? null;
      const reading = importedMedicine(code, cells, kept);
      if (!reading.ok) {
        result.skipped.push({ line, reason: reading.reason });
        return;
      }
      const { medicine, columns } = reading;
      if (medicine.categoryName !== null && !categories.has(medicine.categoryName)) {
        categories.add(medicine.categoryName);
        statements.push({ sql: "INSERT OR IGNORE INTO categories (name) VALUES ($1)", params: [medicine.categoryName] });
      }
      if (kept === null) {
        // A new medicine starts at the stock the file gives: no movement.
        added.push(medicine);
        result.added += 1;
      } else {
        if (columns.includes("stock")) statements.push(stockDifferenceMovement(code, medicine.stock, importMovementReason, movement));
        statements.push(updateStatement(medicine, columns));
        result.updated += 1;
      }
    },
    noProgress,
    signal,
  );
  result.skipped.sort((a, b) => a.line - b.line);
  if (result.added + result.updated === 0) throw new Error(noValidRowText(rows[0].row, result.skipped));
  if (added.length > 0) statements.push(insertStatement(added));

  startStoring(stop);
  await writeBatch(statements);
  return result;
}
