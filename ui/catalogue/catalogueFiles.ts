// The catalogue's file buttons: the CSV export, the two import templates and
// the import of a chosen file. Each file goes through the save dialog and is
// written whole.

import { errorText } from "../db/errors";
import type { Notify } from "../shell/notices";
import { saveFileThenTell } from "../shell/saveFile";
import { catalogueCsvBytes } from "./catalogueCsv";
import type { ChosenFile } from "../files/chosenFile";
import { grouped } from "../db/format";
import { leftOutList } from "../db/leftOutRows";
import { importProducts, type ImportResult } from "./importProducts";
import { cancelledText, noProgress, type ImportStop, type Progress } from "../db/inSteps";
import type { ProductRow } from "./productRow";

// The spreadsheet and Word libraries load with the first template or import,
// not at start-up.
const loadTemplates = () => import("./importTemplates");

export function exportCatalogueCsv(products: readonly ProductRow[], notify: Notify): Promise<void> {
  return saveFileThenTell(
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
  return saveFileThenTell(
    {
      title: "MESSAGE IMPORTANT - Modèle Excel médicaments",
      fileName: "MODELE_IMPORT_MEDICAMENTS.xlsx",
      filter: { name: "Excel", extensions: ["xlsx"] },
    },
    async () => (await loadTemplates()).excelTemplateBytes(),
    "Modèle Excel créé.",
    notify,
  );
}

export function downloadWordTemplate(notify: Notify): Promise<void> {
  return saveFileThenTell(
    {
      title: "MESSAGE IMPORTANT - Modèle Word médicaments",
      fileName: "MODELE_IMPORT_MEDICAMENTS_WORD.doc",
      filter: { name: "Microsoft Word", extensions: ["doc"] },
    },
    async () => (await loadTemplates()).wordTemplateBytes(),
    "Modèle Word créé.",
    notify,
  );
}

export function importSummary(result: ImportResult): string {
  const { skipped: left } = result;
  const skipped = left.length === 0 ? "" : `, ${left.length} ignoré(s) : ${leftOutList(left)}`;
  return `Import terminé : ${result.added} ajouté(s), ${result.updated} mis à jour${skipped}.`;
}

// The count shown while a file is read and its batch built.
export function importProgressText(done: number, total: number): string {
  return `Lecture… ${grouped(done)} / ${grouped(total)} lignes`;
}

// Resolves to whether the catalogue changed. The file is stored whole or not
// at all: it can be cancelled until it starts being stored.
export async function importCatalogueFile(file: ChosenFile, notify: Notify, progress: Progress = noProgress, stop?: ImportStop): Promise<boolean> {
  try {
    const { readImportFile } = await import("./importFile");
    const rows = await readImportFile(file, stop?.signal);
    const result = await importProducts(rows, progress, stop);
    notify(importSummary(result));
    return true;
  } catch (error) {
    if (stop?.signal.aborted) notify(cancelledText);
    else notify(`Import impossible : ${errorText(error)}`, "error");
    return false;
  }
}
