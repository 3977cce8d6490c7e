// Restoring a backup file: the host checks the whole file, the user confirms,
// then the host replaces the database in one transaction.
import { runInWriteQueue } from "../db/access";
import { openDatabase } from "../db/database";
import { errorText } from "../db/errors";
import { checkDatabaseDamage } from "../db/integrity";
import { askOkCancel, askOpenPath, checkBackupFile, restoreBackupFile, type RestoreAccess } from "../platform";
import { loginAccount } from "../shell/accounts/login";
import { announceSessionEnded } from "../shell/accounts/sessionEnd";
import { RESTORED_NOTICE } from "../shell/startup";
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
    const path = await pickBackupFile();
    if (!path) return false;
    // A file that cannot be restored is refused before anything is asked.
    await checkBackupFile(path);
    if (!(await confirmReplacement())) return false;
    ({ replacesAccounts } = await runInWriteQueue(async () => {
      await openDatabase();
      return restoreBackupFile(path);
    }));
  } catch (error) {
    notify(`Restauration impossible : ${errorText(error)}`, "error");
    return false;
  }
  notify(RESTORED_NOTICE);
  // The file in place is sound again: the damage warning, if any, goes.
  void checkDatabaseDamage().catch(() => undefined);
  await reloadAfterWrite(reload, notify);
  if (replacesAccounts) announceSessionEnded();
  return true;
}

export async function pickBackupFile(): Promise<string | undefined> {
  const [path] = await askOpenPath({ title: "Restaurer une sauvegarde", filters: backupFilters });
  return path;
}

function confirmReplacement(): Promise<boolean> {
  return askOkCancel("Cette restauration remplacera toutes les données actuelles. Continuer ?", {
    title: "MESSAGE IMPORTANT",
    kind: "warning",
  });
}

export interface RestoreCredentials {
  username?: string;
  password?: string;
}

// The restore of the first screen, nobody logged in: with what the host asked
// for `access` (a manager's login, or the password of the file's own manager).
// Not through the write queue: an opening that failed would refuse it, and
// nothing else writes before a login. Resolves to whether the database was
// replaced; a refusal or failure throws with its reason.
export async function restoreBeforeLogin(path: string, access: RestoreAccess, credentials: RestoreCredentials): Promise<boolean> {
  if (access === "login") await loginAccount(credentials.username, credentials.password);
  const managerPassword = access === "backupPassword" ? (credentials.password ?? "") : undefined;
  await checkBackupFile(path, managerPassword);
  if (!(await confirmReplacement())) return false;
  await restoreBackupFile(path, managerPassword);
  return true;
}
