// Restoring a backup file: the host checks the whole file, the user confirms,
// then the host replaces the database in one transaction.
import { runInWriteQueue } from "../db/access";
import { openDatabase } from "../db/database";
import { errorText } from "../db/errors";
import { askOkCancel, askOpenPath, checkBackupFile, restoreBackupFile } from "../platform";
import { announceSessionEnded } from "../shell/accounts/sessionEnd";
import { backupFilters } from "./backup";
import { reloadAfterWrite } from "./reloadAfterWrite";

export interface RestoreReport {
  notify: (message: string, type?: string) => void;
  reload?: () => Promise<void>;
}

// The restore button's action. Resolves to whether the database was
// replaced; every outcome is told through `notify`. A restore that replaced
// the accounts ends the session: a new login is asked.
export async function restoreBackup({ notify, reload }: RestoreReport): Promise<boolean> {
  let replacesAccounts = false;
  try {
    const [path] = await askOpenPath({ title: "Restaurer une sauvegarde", filters: backupFilters });
    if (!path) return false;
    // A file that cannot be restored is refused before anything is asked.
    await checkBackupFile(path);
    const confirmed = await askOkCancel("Cette restauration remplacera toutes les données actuelles. Continuer ?", {
      title: "MESSAGE IMPORTANT",
      kind: "warning",
    });
    if (!confirmed) return false;
    ({ replacesAccounts } = await runInWriteQueue(async () => {
      await openDatabase();
      return restoreBackupFile(path);
    }));
  } catch (error) {
    notify(`Restauration impossible : ${errorText(error)}`, "error");
    return false;
  }
  notify("Restauration terminée avec succès.");
  await reloadAfterWrite(reload, notify);
  if (replacesAccounts) announceSessionEnded();
  return true;
}
