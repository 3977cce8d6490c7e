// The inventory page's reads and writes: each save is one transaction of the
// write queue.

import { selectRows, writeBatch, type SqlStatement } from "../db/access";
import type { ChosenFile } from "../files/chosenFile";
import { readChosenTable } from "../files/chosenTable";
import { cancelledText } from "../files/offThread";
import { forEachInSteps, noProgress } from "../db/inSteps";
import { makeReference, todayIso } from "../db/format";
import type { Notify } from "../shell/notices";
import { saveFileThenTell } from "../shell/saveFile";
import {
  correctionStatements,
  countStatements,
  readCorrection,
  type CorrectionDraft,
  type CountValues,
  type InventoryProduct,
  type StockCount,
} from "./inventoryRules";
import type { SaveOutcome } from "../shell/controls/saveOutcome";
import type { StockChange, StockSheetRow, StoredProduct } from "./stockSheet";

export interface InventoryLists {
  products: InventoryProduct[];
  counts: StockCount[];
}

export async function loadInventory(): Promise<InventoryLists> {
  const products = await selectRows<InventoryProduct>("SELECT * FROM products WHERE active=1 ORDER BY name");
  const counts = await selectRows<StockCount>("SELECT * FROM stock_counts ORDER BY id DESC LIMIT 50");
  return { products, counts };
}

// Stores the count of every loaded medicine, or says which field stops it.
export async function saveCount(products: readonly InventoryProduct[], values: CountValues): Promise<SaveOutcome> {
  const reference = makeReference("INV");
  const batch = countStatements(products, values, reference, todayIso());
  if (!batch.ok) return { kind: "refused", message: batch.message };
  await writeBatch(batch.statements);
  return { kind: "stored", message: `Inventaire ${reference} validé et stock ajusté.` };
}

// Stores the correction, or says why the new stock is refused.
export async function saveCorrection(draft: CorrectionDraft): Promise<SaveOutcome> {
  const read = readCorrection(draft);
  if (!read.ok) return { kind: "refused", message: read.message };
  await writeBatch(correctionStatements(draft, read.newStock, makeReference("AJS"), todayIso()));
  return { kind: "stored", message: "Stock ajusté et mouvement enregistré." };
}

export interface ImportCounts {
  added: number;
  updated: number;
  // What the updates changed on the stored medicines, in the sheet's words.
  changed: string[];
}

// The medicines of these codes that the catalogue holds (removed ones
// included, case counting), by code: one read for the whole sheet, the codes
// passed as one JSON list.
async function storedProducts(codes: readonly string[]): Promise<Map<string, StoredProduct>> {
  const rows = await selectRows<StoredProduct & { code: string }>("SELECT * FROM products WHERE code IN (SELECT value FROM json_each($1))", [
    JSON.stringify(codes),
  ]);
  return new Map(rows.map((row) => [row.code, row]));
}

// Reads every valid record and the medicines already stored, then stores the
// whole sheet in one transaction.
export async function importStockSheet(file: ChosenFile, signal?: AbortSignal): Promise<ImportCounts> {
  const lines = await readChosenTable(file, { cellDates: false, documents: false }, signal);
  // The spreadsheet library loads with the first use, not at start-up.
  const { changedColumns, changeWords, sheetUpdate, stockImportStatement, stockRecords, stockSheetRow } = await import("./stockSheet");
  const records = stockRecords(lines);
  if (records.length === 0) throw new Error("Le fichier est vide.");
  const rows: StockSheetRow[] = [];
  await forEachInSteps(
    records,
    (record) => {
      const row = stockSheetRow(record);
      if (row !== null) rows.push(row);
    },
    noProgress,
  );
  if (rows.length === 0) throw new Error("Aucune ligne valide à importer.");
  const stored = await storedProducts(rows.map((row) => row.code));
  const counts = { added: 0, updated: 0 };
  const changed = new Set<StockChange>();
  const statements: SqlStatement[] = [];
  await forEachInSteps(
    rows,
    (row) => {
      const known = stored.get(row.code);
      statements.push(stockImportStatement(row, known ?? null));
      if (known === undefined) {
        counts.added += 1;
        return;
      }
      counts.updated += 1;
      for (const change of changedColumns(sheetUpdate(row, known), known)) changed.add(change);
    },
    noProgress,
  );
  if (signal?.aborted) throw new Error(cancelledText);
  await writeBatch(statements);
  return { ...counts, changed: changeWords(changed) };
}

export function importMessage({ added, updated, changed }: ImportCounts): string {
  const what = updated === 0 ? "" : ` : ${changed.length === 0 ? "aucune valeur changée" : changed.join(", ")}`;
  return `Import terminé : ${added} ajouté(s), ${updated} mis à jour${what}. Les conditionnements ont été convertis en stock de détail.`;
}

export async function saveStockTemplate(notify: Notify): Promise<void> {
  const { stockTemplateBytes, stockTemplateFileName } = await import("./stockSheet");
  await saveFileThenTell(
    {
      title: "MESSAGE IMPORTANT - Modèle Excel",
      fileName: stockTemplateFileName,
      filter: { name: "Excel", extensions: ["xlsx"] },
    },
    stockTemplateBytes,
    "Modèle Excel avec conditionnements créé.",
    notify,
  );
}
