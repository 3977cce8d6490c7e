// The inventory page's reads and writes: each save is one transaction of the
// write queue.

import { selectRows, writeBatch, type SqlStatement } from "../db/access";
import { readChosenFile, type ChosenFile } from "../db/chosenFile";
import { forEachInSteps, noProgress } from "../db/inSteps";
import { askOffThread, canWorkOffThread } from "../db/offThread";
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
import type { SheetRecord, StockSheetRow } from "./stockSheet";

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
}

function isSheetRecords(value: unknown): value is SheetRecord[] {
  return (
    Array.isArray(value) &&
    value.every(
      (record) =>
        typeof record === "object" &&
        record !== null &&
        Object.values(record).every((cell) => ["string", "number", "boolean"].includes(typeof cell) || cell instanceof Date),
    )
  );
}

// A worker reads the sheet, so that a large one leaves the page drawing and
// answering; where there is none (the unit tests), this thread does.
async function readStockRecords(bytes: ArrayBuffer): Promise<SheetRecord[]> {
  if (!canWorkOffThread()) return (await import("./stockSheet")).readStockSheet(new Uint8Array(bytes));
  const start = () => new Worker(new URL("./stockSheetWorker.ts", import.meta.url), { type: "module" });
  return askOffThread(start, bytes, [bytes], isSheetRecords);
}

// The codes of these that the catalogue holds (removed medicines included,
// case counting): one read for the whole sheet, the codes passed as one
// JSON list.
async function storedCodes(codes: readonly string[]): Promise<Set<string>> {
  const rows = await selectRows<{ code: string }>("SELECT code FROM products WHERE code IN (SELECT value FROM json_each($1))", [
    JSON.stringify(codes),
  ]);
  return new Set(rows.map((row) => row.code));
}

// Reads every valid record and the codes already stored, then stores the
// whole sheet in one transaction.
export async function importStockSheet(file: ChosenFile): Promise<ImportCounts> {
  const records = await readStockRecords(await readChosenFile(file));
  if (records.length === 0) throw new Error("Le fichier est vide.");
  // The spreadsheet library loads with the first use, not at start-up.
  const { stockImportStatement, stockSheetRow } = await import("./stockSheet");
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
  const stored = await storedCodes(rows.map((row) => row.code));
  const counts: ImportCounts = { added: 0, updated: 0 };
  const statements: SqlStatement[] = [];
  await forEachInSteps(
    rows,
    (row) => {
      const exists = stored.has(row.code);
      if (exists) counts.updated += 1;
      else counts.added += 1;
      statements.push(stockImportStatement(row, exists));
    },
    noProgress,
  );
  await writeBatch(statements);
  return counts;
}

export function importMessage({ added, updated }: ImportCounts): string {
  return `Import terminé : ${added} ajouté(s), ${updated} mis à jour. Les conditionnements ont été convertis en stock de détail.`;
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
