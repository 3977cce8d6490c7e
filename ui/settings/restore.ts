// Restoring a backup file: the host checks the whole file, the user confirms,
// then the host replaces the database whole, even a damaged one.
import { runInWriteQueue } from "../db/access";
import { databaseName, openDatabase } from "../db/database";
import { errorText } from "../db/errors";
import { checkDatabaseDamage } from "../db/integrity";
import { indexStatements, schemaStatements } from "../db/schema";
import {
  askOkCancel,
  askOpenPath,
  checkBackupFile,
  closeSqlDatabase,
  restoreBackupFile,
  type OrphanLines,
  type RestoreAccess,
  type RestoreSummary,
} from "../platform";
import { accepted, loginAccount } from "../shell/accounts/login";
import { announceSessionEnded } from "../shell/accounts/sessionEnd";
import { RESTORED_NOTICE, startAgainRestored } from "../shell/startup";
import { backupFilters } from "./backup";
import { reloadAfterWrite } from "./reloadAfterWrite";

export interface RestoreReport {
  notify: (message: string, type?: string) => void;
  reload?: () => Promise<void>;
}

const replaceQuestion = "Cette restauration remplacera toutes les données actuelles. Continuer ?";

// The question before the restore; it names the lines that come back
// without their parent, as a database of an older shape kept them.
export function restoreQuestion(orphans: readonly OrphanLines[]): string {
  if (orphans.length === 0) return replaceQuestion;
  const total = orphans.reduce((sum, { lines }) => sum + lines, 0);
  const where = orphans.map(({ table, lines }) => `${table} : ${lines}`).join(", ");
  const note =
    total === 1
      ? `1 ligne du fichier renvoie à une fiche absente (${where}) ; elle sera restaurée telle quelle`
      : `${total} lignes du fichier renvoient à des fiches absentes (${where}) ; elles seront restaurées telles quelles`;
  return `${replaceQuestion}\n\n${note}, comme dans la base sauvegardée.`;
}

// The restore button's action. Resolves to whether the database was
// replaced; every outcome is told through `notify`. A restore that replaced
// the accounts ends the session: a new login is asked. One that put a new
// file in place of the damaged one starts the interface again on it.
export async function restoreBackup({ notify, reload }: RestoreReport): Promise<boolean> {
  let restored: RestoreSummary;
  try {
    const path = await pickBackupFile();
    if (!path) return false;
    // A file that cannot be restored is refused before anything is asked.
    const { orphans } = accepted(await checkBackupFile(path));
    if (!(await confirmReplacement(orphans))) return false;
    restored = await replaceDatabase(path);
  } catch (error) {
    notify(`Restauration impossible : ${errorText(error)}`, "error");
    return false;
  }
  if (restored.setAside !== null) {
    startAgainRestored();
    return true;
  }
  notify(RESTORED_NOTICE);
  // The file in place is sound again: the damage warning, if any, goes.
  void checkDatabaseDamage().catch(() => undefined);
  await reloadAfterWrite(reload, notify);
  if (restored.replacesAccounts) announceSessionEnded();
  return true;
}

export async function pickBackupFile(): Promise<string | undefined> {
  const [path] = await askOpenPath({ title: "Restaurer une sauvegarde", filters: backupFilters });
  return path;
}

function confirmReplacement(orphans: readonly OrphanLines[]): Promise<boolean> {
  return askOkCancel(restoreQuestion(orphans), { title: "MESSAGE IMPORTANT", kind: "warning" });
}

function replaceDatabase(path: string, managerPassword?: string): Promise<RestoreSummary> {
  return runInWriteQueue(async () => {
    // The opening's tables are those the restore takes again; an opening
    // that a damaged file failed does not stop it.
    await openDatabase().catch(() => undefined);
    const restored = accepted(await restoreBackupFile(path, [...schemaStatements, ...indexStatements], managerPassword));
    // Connections held on the file set aside would read it still; a file
    // SQLite could not load held none.
    if (restored.setAside !== null) await closeSqlDatabase(databaseName).catch(() => undefined);
    return restored;
  });
}

export interface RestoreCredentials {
  username?: string;
  password?: string;
}

// The restore of the first screen, nobody logged in: with what the host asked
// for `access` (a manager's login, or the password of the file's own manager).
// Resolves to whether the database was replaced; a refusal or failure throws
// with its reason, a wrong password as RefusedAttempt with the wait it imposes.
export async function restoreBeforeLogin(path: string, access: RestoreAccess, credentials: RestoreCredentials): Promise<boolean> {
  if (access === "login") await loginAccount(credentials.username, credentials.password);
  const managerPassword = access === "backupPassword" ? (credentials.password ?? "") : undefined;
  const { orphans } = accepted(await checkBackupFile(path, managerPassword));
  if (!(await confirmReplacement(orphans))) return false;
  await replaceDatabase(path, managerPassword);
  return true;
}
