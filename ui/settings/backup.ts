// The JSON backup of every table, written by the host where the user chooses.
import { runInWriteQueue } from "../db/access";
import { openDatabase } from "../db/database";
import { todayIso } from "../db/format";
import { askSavePath, writeBackupFile, type FileFilter } from "../platform";

export const backupFilters: FileFilter[] = [{ name: "Sauvegarde pharmacie", extensions: ["json"] }];

export interface ExportOptions {
  closeRequest?: boolean;
}

// The path written, or null when the user cancelled the dialog (then nothing
// was read or written). The dialog comes first, so writes made while it was
// open are in the file; the host writes inside the write queue, so the file
// falls between two transactions.
export async function exportBackup({ closeRequest = false }: ExportOptions = {}): Promise<string | null> {
  const path = await askSavePath({
    title: closeRequest
      ? "MESSAGE IMPORTANT - Sauvegarde avant fermeture"
      : "MESSAGE IMPORTANT - Sauvegarde complète",
    defaultPath: `sauvegarde_pharmacie_${todayIso()}.json`,
    filters: backupFilters,
  });
  if (!path) return null;
  // A database that failed to open fails the backup with its reason.
  await runInWriteQueue(async () => {
    await openDatabase();
    await writeBackupFile(path);
  });
  return path;
}
