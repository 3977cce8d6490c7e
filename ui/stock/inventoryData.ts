// The inventory page's reads and writes: each save is one transaction of the
// write queue.

import { selectRows, writeBatch, type SqlStatement } from "../db/access";
import type { ChosenFile } from "../files/chosenFile";
import { readChosenTable } from "../files/chosenTable";
import { forEachInSteps, noProgress, startStoring, stopIfCancelled, type ImportStop } from "../db/inSteps";
import { makeReference, todayIso } from "../db/format";
import { newImportMovement } from "../db/importMovement";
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
import { leftOutList, type LeftOutRow } from "../db/leftOutRows";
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
  // The records left out, by line, with the reason.
  leftOut: LeftOutRow[];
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

// Reads every record and the medicines already stored, then stores the whole
// sheet in one transaction, with a movement for every stock it changes. A
// code on two rows refuses the sheet; a record without a code or a name, or
// with a cell that cannot be read, is left out and named. Until the batch is
// handed to the write queue, `stop` can cancel the import: nothing is stored.
export async function importStockSheet(file: ChosenFile, stop?: ImportStop): Promise<ImportCounts> {
  const signal = stop?.signal;
  const lines = await readChosenTable(file, { cellDates: true, documents: false }, signal);
  // The spreadsheet library loads with the first use, not at start-up.
  const { changedColumns, changeWords, repeatedCodes, sheetValues, stockImportStatements, stockRecords, stockSheetRow } = await import("./stockSheet");
  const records = stockRecords(lines);
  if (records.length === 0) throw new Error("Le fichier est vide.");
  const rows: StockSheetRow[] = [];
  const leftOut: LeftOutRow[] = [];
  await forEachInSteps(
    records,
    (record) => {
      const reading = stockSheetRow(record);
      if (reading.ok) rows.push(reading.row);
      else leftOut.push(reading.leftOut);
    },
    noProgress,
    signal,
  );
  const repeated = repeatedCodes(rows);
  if (repeated !== null) throw new Error(repeated);
  const stored = await storedProducts(rows.map((row) => row.code));
  stopIfCancelled(signal);
  const counts = { added: 0, updated: 0 };
  const changed = new Set<StockChange>();
  const statements: SqlStatement[] = [];
  const movement = newImportMovement();
  await forEachInSteps(
    rows,
    (row) => {
      const known = stored.get(row.code) ?? null;
      const reading = sheetValues(row, known);
      if (!reading.ok) {
        leftOut.push({ line: row.line, reason: reading.reason });
        return;
      }
      const { values } = reading;
      statements.push(...stockImportStatements(row.code, values, known, movement));
      if (known === null) {
        counts.added += 1;
        return;
      }
      counts.updated += 1;
      for (const change of changedColumns(values, known)) changed.add(change);
    },
    noProgress,
    signal,
  );
  leftOut.sort((a, b) => a.line - b.line);
  if (statements.length === 0) throw new Error(`Aucune ligne valide à importer : ${leftOutList(leftOut)}.`);
  startStoring(stop);
  await writeBatch(statements);
  return { ...counts, changed: changeWords(changed), leftOut };
}

export function importMessage({ added, updated, changed, leftOut }: ImportCounts): string {
  const what = updated === 0 ? "" : ` : ${changed.length === 0 ? "aucune valeur changée" : changed.join(", ")}`;
  const left = leftOut.length === 0 ? "" : ` ${leftOut.length} ligne(s) ignorée(s) : ${leftOutList(leftOut)}.`;
  return `Import terminé : ${added} ajouté(s), ${updated} mis à jour${what}. Les conditionnements ont été convertis en stock de détail.${left}`;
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
