// Restoring a backup file: the whole database replaced in one transaction.
import { writeBatch, type SqlStatement } from "../db/access";
import { tables } from "../db/columns";
import { errorText } from "../db/errors";
import { askOkCancel } from "../platform";
import { reloadAfterWrite } from "./reloadAfterWrite";

// Children before their parents, so every delete keeps the foreign keys true;
// the inserts run the other way round.
export const restoreDeleteOrder: readonly string[] = Object.freeze([
  "user_accounts",
  "duty_schedules",
  "payslip_items",
  "payslips",
  "payroll_fields",
  "payroll_rates",
  "employees",
  "stock_count_items",
  "stock_counts",
  "stock_movements",
  "debt_payments",
  "customer_debts",
  "credit_payments",
  "expenses",
  "sale_items",
  "sales",
  "purchase_items",
  "purchases",
  "products",
  "customers",
  "suppliers",
  "categories",
  "settings",
]);

// Only these names ever reach an INSERT: a file cannot name a column, nor a table.
export const knownColumns: Readonly<Record<string, readonly string[]>> = Object.freeze(
  Object.fromEntries(tables.map((table) => [table.name, Object.freeze(table.columns.map((column) => column.name))])),
);

export const incompatibleFile = "Fichier incompatible";

type JsonObject = Record<string, unknown>;

function isObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

// A missing table and the empty-looking values stand for a table without rows.
function isEmptyEntry(value: unknown): boolean {
  return value === undefined || value === null || value === false || value === 0 || value === "";
}

// UTF-8 with its byte-order mark dropped and broken sequences as U+FFFD.
export function backupFileText(bytes: ArrayBuffer | Uint8Array): string {
  return new TextDecoder("utf-8").decode(bytes);
}

export interface CheckedBackup {
  tables: JsonObject;
}

// The file's own claim to be ours; its version and date are not looked at.
export function checkBackup(text: string): CheckedBackup {
  const parsed: unknown = JSON.parse(text);
  if (!isObject(parsed) || parsed.app !== "ZANVEK_OFFLINE") throw new Error(incompatibleFile);
  // Anything but an object would restore as 23 empty tables.
  if (isEmptyEntry(parsed.tables) || !isObject(parsed.tables)) throw new Error(incompatibleFile);
  return { tables: parsed.tables };
}

function entryRows(table: string, entry: unknown): unknown[] {
  if (isEmptyEntry(entry)) return [];
  if (!Array.isArray(entry)) throw new Error(`la table ${table} du fichier n’est pas une liste`);
  return entry;
}

// An object would reach the transaction command as a reference to another
// statement's row id, so only the plain JSON values are let through.
function plainValue(value: unknown): unknown {
  if (typeof value === "object" && value !== null) throw new Error("Type de paramètre SQLite non pris en charge");
  return value;
}

function insertStatement(table: string, row: unknown): SqlStatement {
  if (!isObject(row)) throw new Error(`une ligne de la table ${table} n’est pas un objet`);
  const known = knownColumns[table];
  const names = Object.keys(row).filter((name) => known.includes(name));
  if (names.length === 0) throw new Error(`une ligne de la table ${table} ne nomme aucune colonne connue`);
  const placeholders = names.map((_, i) => `$${i + 1}`).join(",");
  return {
    sql: `INSERT INTO ${table} (${names.join(",")}) VALUES (${placeholders})`,
    params: names.map((name) => plainValue(row[name])),
  };
}

// Every table emptied, then filled again parents first. The accounts stay as
// they are unless the file brings at least one.
export function restoreStatements({ tables: entries }: CheckedBackup): SqlStatement[] {
  const accounts = entries.user_accounts;
  const keepAccounts = !Array.isArray(accounts) || accounts.length === 0;
  const list = restoreDeleteOrder.filter((table) => !(keepAccounts && table === "user_accounts"));
  const deletes = list.map((table) => ({ sql: `DELETE FROM ${table}`, params: [] }));
  const inserts = [...list]
    .reverse()
    .flatMap((table) => entryRows(table, entries[table]).map((row) => insertStatement(table, row)));
  return [...deletes, ...inserts];
}

export interface RestoreReport {
  notify: (message: string, type?: string) => void;
  reload?: () => Promise<void>;
}

// The action of the settings page's file chooser. Resolves to whether the
// database was replaced; every outcome is told through `notify`.
export async function restoreBackup(file: Blob | null | undefined, { notify, reload }: RestoreReport): Promise<boolean> {
  if (!file) return false;
  try {
    const backup = checkBackup(backupFileText(await file.arrayBuffer()));
    const confirmed = await askOkCancel("Cette restauration remplacera toutes les données actuelles. Continuer ?", {
      title: "MESSAGE IMPORTANT",
      kind: "warning",
    });
    if (!confirmed) return false;
    await writeBatch(restoreStatements(backup));
  } catch (error) {
    notify(`Restauration impossible : ${errorText(error)}`, "error");
    return false;
  }
  notify("Restauration terminée avec succès.");
  await reloadAfterWrite(reload, notify);
  return true;
}
