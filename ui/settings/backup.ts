// The JSON backup of every table, written where the user chooses.
import { runInWriteQueue, selectRows } from "../db/access";
import { tables } from "../db/columns";
import { todayIso } from "../db/format";
import { askSavePath, writeWholeFile, type SqlRow } from "../platform";

// Every table of the schema, in its order.
export const backupTables: readonly string[] = Object.freeze(tables.map((table) => table.name));

export interface BackupFile {
  app: "ZANVEK_OFFLINE";
  version: 7;
  created_at: string;
  tables: Record<string, SqlRow[]>;
}

// Inside the write queue, so the snapshot falls between two transactions.
export function buildBackup(): Promise<BackupFile> {
  return runInWriteQueue(async () => {
    const backup: BackupFile = {
      app: "ZANVEK_OFFLINE",
      version: 7,
      created_at: new Date().toISOString(),
      tables: {},
    };
    for (const table of backupTables) {
      backup.tables[table] = await selectRows(`SELECT * FROM ${table}`);
    }
    return backup;
  });
}

// Two-space JSON; no line break after the last brace.
export function backupText(backup: BackupFile): string {
  return JSON.stringify(backup, null, 2);
}

export interface ExportOptions {
  closeRequest?: boolean;
}

// The path written, or null when the user cancelled the dialog (then nothing
// was read or written). The dialog comes first, so writes made while it was
// open are in the file.
export async function exportBackup({ closeRequest = false }: ExportOptions = {}): Promise<string | null> {
  const path = await askSavePath({
    title: closeRequest
      ? "MESSAGE IMPORTANT - Sauvegarde avant fermeture"
      : "MESSAGE IMPORTANT - Sauvegarde complète",
    defaultPath: `sauvegarde_pharmacie_${todayIso()}.json`,
    filters: [{ name: "Sauvegarde pharmacie", extensions: ["json"] }],
  });
  if (!path) return null;
  const backup = await buildBackup();
  await writeWholeFile(path, backupText(backup));
  return path;
}
