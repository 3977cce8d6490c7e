// The catalogue's file buttons: the CSV export, the two import templates and
// the import of a chosen file. Each file goes through the save dialog and is
// written whole; a cancelled dialog writes nothing.

import { errorText } from "../db/errors";
import { askSavePath, writeWholeFile, type FileFilter } from "../platform";
import type { Notify } from "../shell/notices";
import { catalogueCsvBytes } from "./catalogueCsv";
import { readImportFile, type ChosenFile } from "./importFile";
import { importProducts, type ImportResult } from "./importProducts";
import { excelTemplateBytes, wordTemplateBytes } from "./importTemplates";
import type { ProductRow } from "./productRow";

interface SaveRequest {
  title: string;
  fileName: string;
  filter: FileFilter;
}

async function saveBytes(request: SaveRequest, bytes: () => Uint8Array): Promise<void> {
  const path = await askSavePath({ title: request.title, defaultPath: request.fileName, filters: [request.filter] });
  if (path !== null) await writeWholeFile(path, bytes());
}

// The success toast stands also after a cancel; a failed dialog or write
// shows nothing at all, not even that toast.
async function saveThenTell(request: SaveRequest, bytes: () => Uint8Array, done: string, notify: Notify) {
  try {
    await saveBytes(request, bytes);
  } catch {
    return;
  }
  notify(done);
}

export function exportCatalogueCsv(products: readonly ProductRow[], notify: Notify): Promise<void> {
  return saveThenTell(
    {
      title: "MESSAGE IMPORTANT - Exporter le stock",
      fileName: "stock_pharmacie.csv",
      filter: { name: "CSV Excel", extensions: ["csv"] },
    },
    () => catalogueCsvBytes(products),
    "Export CSV terminé.",
    notify,
  );
}

export function downloadExcelTemplate(notify: Notify): Promise<void> {
  return saveThenTell(
    {
      title: "MESSAGE IMPORTANT - Modèle Excel médicaments",
      fileName: "MODELE_IMPORT_MEDICAMENTS.xlsx",
      filter: { name: "Excel", extensions: ["xlsx"] },
    },
    excelTemplateBytes,
    "Modèle Excel créé.",
    notify,
  );
}

export function downloadWordTemplate(notify: Notify): Promise<void> {
  return saveThenTell(
    {
      title: "MESSAGE IMPORTANT - Modèle Word médicaments",
      fileName: "MODELE_IMPORT_MEDICAMENTS_WORD.doc",
      filter: { name: "Microsoft Word", extensions: ["doc"] },
    },
    wordTemplateBytes,
    "Modèle Word créé.",
    notify,
  );
}

export function importSummary(result: ImportResult): string {
  const skipped = result.skipped === 0 ? "" : `, ${result.skipped} ignoré(s)`;
  return `Import terminé : ${result.added} ajouté(s), ${result.updated} mis à jour${skipped}.`;
}

// Resolves to whether the catalogue changed.
export async function importCatalogueFile(file: ChosenFile, notify: Notify): Promise<boolean> {
  try {
    const result = await importProducts(await readImportFile(file));
    notify(importSummary(result));
    return true;
  } catch (error) {
    notify(`Import impossible : ${errorText(error)}`, "error");
    return false;
  }
}
