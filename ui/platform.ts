// The one way from the interface to the host. Every other file of the
// interface reaches the window shell, its services and the application's
// commands through these functions only.

import { rowObjects, type SqlRow } from "./sqlAnswer";

export interface HostBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  // Defined by the window shell before the page's scripts run (and by the
  // test host's bridge under Vitest).
  var __ZANVEK__: HostBridge | undefined;
}

function bridge(): HostBridge {
  const found = globalThis.__ZANVEK__;
  if (!found) throw new Error("Fonction disponible uniquement dans l’application ZANVEK OFFLINE.");
  return found;
}

// Whether the interface runs inside the application window.
export function isInApp(): boolean {
  return globalThis.__ZANVEK__ !== undefined;
}

// Calls a command of the host; rejects with the host's plain error text.
// `decode` turns the answer into what the caller receives.
export function invokeCommand<T>(
  command: string,
  args: Record<string, unknown> = {},
  decode: (answer: unknown) => unknown = (answer) => answer,
): Promise<T> {
  try {
    return bridge().invoke(command, args).then(decode) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}

// ---- SQL service ----

export interface SqlExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

export type { SqlRow };

export interface SqlDatabase {
  readonly name: string;
  execute(query: string, values?: unknown[]): Promise<SqlExecuteResult>;
  select<T = SqlRow>(query: string, values?: unknown[]): Promise<T[]>;
}

// Opens (creating when missing) a database of the SQL service, e.g. "sqlite:zanvek.db".
export async function loadSqlDatabase(db: string): Promise<SqlDatabase> {
  const name = await invokeCommand<string>("sql|load", { db });
  return {
    name,
    execute: (query, values = []) => invokeCommand<SqlExecuteResult>("sql|execute", { db: name, query, values }),
    select: <T,>(query: string, values: unknown[] = []) =>
      invokeCommand<T[]>("sql|select", { db: name, query, values }, rowObjects),
  };
}

// Closes the service's connections to `db`, which a later load opens anew:
// the file they held may have been replaced.
export async function closeSqlDatabase(db: string): Promise<void> {
  await invokeCommand<boolean>("sql|close", { db });
}

// ---- dialogs ----

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SavePathOptions {
  title: string;
  defaultPath?: string;
  filters?: FileFilter[];
}

// The chosen path, or null when the user cancels.
export function askSavePath(options: SavePathOptions): Promise<string | null> {
  return invokeCommand<string | null>("dialog|save", {
    title: options.title,
    defaultPath: options.defaultPath ?? "",
    filters: options.filters ?? [],
  });
}

export type MessageKind = "info" | "warning" | "error";

// A native message box with OK and Cancel: true only for OK.
export function askOkCancel(message: string, options: { title: string; kind: MessageKind }): Promise<boolean> {
  return invokeCommand<boolean>("dialog|message", {
    message,
    title: options.title,
    kind: options.kind,
    buttons: "ok_cancel",
  });
}

// ---- file system ----

// Writes `contents` as the whole file at `path`, creating or replacing it.
// The bytes travel as bytes: the bridge carries them beside the JSON.
export async function writeWholeFile(path: string, contents: Uint8Array | string): Promise<void> {
  const bytes = typeof contents === "string" ? new TextEncoder().encode(contents) : contents;
  await invokeCommand<null>("fs|write_file", { path, data: bytes });
}

// ---- window ----

export interface CloseRequestEvent {
  preventDefault(): void;
}

export type CloseRequestHandler = (event: CloseRequestEvent) => void | Promise<void>;

interface EventBridge extends HostBridge {
  on?(event: string, callback: (payload: unknown) => void): () => void;
}

// Asks the shell to destroy the window "main".
export function destroyWindow(): Promise<void> {
  return invokeCommand<void>("window|destroy", { label: "main" });
}

// Intercepts the close button of the window "main". While registered, the
// shell never closes the window by itself: a request the handler does not hold
// back is carried out by destroying the window. Resolves to the removal.
export async function onCloseRequested(handler: CloseRequestHandler): Promise<() => void> {
  const host = bridge() as EventBridge;
  if (!host.on) throw new Error("Événements de fenêtre indisponibles.");
  const id = await invokeCommand<number>("event|listen", { event: "close-requested", target: "main" });
  const detach = host.on("close-requested", () => {
    let held = false;
    const outcome = handler({ preventDefault: () => (held = true) });
    void Promise.resolve(outcome).then(() => {
      if (!held) void destroyWindow().catch((error: unknown) => console.error(error));
    });
  });
  return () => {
    detach();
    void invokeCommand("event|unlisten", { id }).catch(() => undefined);
  };
}

// ---- accounts ----

// A check the host did not pass: its text (empty when the try was not even
// made) and, when further tries must wait, the seconds to wait.
export interface HostRefusal {
  refused: string;
  waitSeconds?: number;
}

export type HostAnswer<T> = T | HostRefusal;

// Checks a password in the host, which counts wrong attempts per user name
// and, on success, opens the session whose role the host checks.
export function loginInHost(username: string, password: string): Promise<HostAnswer<{ account: SqlRow }>> {
  return invokeCommand("account|login", { username, password });
}

// `answer` is normalised as it was when its hash was stored.
export function resetPasswordInHost(
  username: string,
  answer: string,
  newPassword: string,
): Promise<HostAnswer<{ reset: true }>> {
  return invokeCommand("account|reset_password", { username, answer, newPassword });
}

export function endHostSession(): Promise<void> {
  return invokeCommand<void>("account|end_session");
}

// ---- backup ----

// The files picked, none when the user cancels.
export function askOpenPath(options: { title: string; filters?: FileFilter[] }): Promise<string[]> {
  return invokeCommand<string[]>("dialog|open", { title: options.title, filters: options.filters ?? [] });
}

// Lines of one table whose parent row the file does not hold.
export interface OrphanLines {
  table: string;
  lines: number;
}

export interface BackupSummary {
  rows: number;
  replacesAccounts: boolean;
  // By table, in the file's order; restored as they are.
  orphans: OrphanLines[];
}

// Writes the backup file of the whole database at `path`, a path the save dialog gave.
export function writeBackupFile(path: string): Promise<void> {
  return invokeCommand<void>("backup|write", { path });
}

// What the host asks before a restore: nothing more of a logged-in manager;
// a manager's login while the accounts can be read; else, nobody able to log
// in, the password of the chosen file's own manager account.
export type RestoreAccess = "manager" | "login" | "backupPassword";

export function restoreAccess(): Promise<RestoreAccess> {
  return invokeCommand<RestoreAccess>("backup|restore_access");
}

function restoreArgs(path: string, managerPassword?: string): Record<string, unknown> {
  return managerPassword === undefined ? { path } : { path, managerPassword };
}

// Reads and checks the whole file at `path`; changes nothing. Manager only,
// or `managerPassword` when the host asks for it: a wrong one is refused, and
// counted with the login's wrong passwords.
export function checkBackupFile(path: string, managerPassword?: string): Promise<HostAnswer<BackupSummary>> {
  return invokeCommand<HostAnswer<BackupSummary>>("backup|check", restoreArgs(path, managerPassword));
}

export interface RestoreSummary extends BackupSummary {
  // The name under which a database file SQLite could not load was kept in
  // the data folder, a new file taking its place; null when it was mended.
  setAside: string | null;
}

// Replaces the database's content by the file's, whatever damage the database
// holds; `schema` makes its tables where the file's own cannot be read.
// Manager only, or `managerPassword` when the host asks for it, as above.
export function restoreBackupFile(
  path: string,
  schema: readonly string[],
  managerPassword?: string,
): Promise<HostAnswer<RestoreSummary>> {
  return invokeCommand<HostAnswer<RestoreSummary>>("backup|restore", { ...restoreArgs(path, managerPassword), schema });
}

// SQLite's text when the database file cannot be loaded because it is
// damaged; null when it loads, or cannot be reached for another reason.
export function databaseLoadDamage(): Promise<string | null> {
  return invokeCommand<string | null>("backup|load_damage");
}

export interface DataFolderState {
  // The data folder, or the nearest folder above it that exists.
  folder: string;
  freeBytes: number;
  // The right this process lacks on that folder.
  missingRight: "read" | "write" | null;
}

// The data folder's free space and rights, for a start that could not open the database.
export function dataFolderState(): Promise<DataFolderState> {
  return invokeCommand<DataFolderState>("backup|data_folder");
}

export interface BackupProgress {
  done: number;
  total: number;
}

function isBackupProgress(payload: unknown): payload is BackupProgress {
  return (
    typeof payload === "object" &&
    payload !== null &&
    "done" in payload &&
    "total" in payload &&
    typeof payload.done === "number" &&
    typeof payload.total === "number"
  );
}

// Rows written or restored so far, while the host works. Without events (a
// plain browser, the test host) nothing is reported. Resolves to the removal.
export async function onBackupProgress(listener: (progress: BackupProgress) => void): Promise<() => void> {
  const host: EventBridge = bridge();
  if (!host.on) return () => undefined;
  const id = await invokeCommand<number>("event|listen", { event: "backup-progress", target: "main" });
  const detach = host.on("backup-progress", (payload) => {
    if (isBackupProgress(payload)) listener(payload);
  });
  return () => {
    detach();
    void invokeCommand("event|unlisten", { id }).catch(() => undefined);
  };
}
