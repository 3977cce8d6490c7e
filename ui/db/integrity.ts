// A damaged page of the file reads as if whole until something reaches it:
// the pages would open, and only a later backup or sale would fail. A quick
// check of the whole file, once a page life after the opening and again after
// a restore, says so at once, and says it no more once the file is sound.

import { databaseLoadDamage, loadSqlDatabase } from "../platform";
import { databaseName, openDatabase } from "./database";
import type { DatabaseHandle } from "./handle";
import { errorText } from "./errors";

export interface Damage {
  // What is damaged, in one short sentence.
  kind: string;
  // SQLite's findings: thousands of characters for scattered damage.
  detail: string;
}

const FINDINGS_HEADING = "Constat de SQLite sur le fichier (texte technique, en anglais) :";

// SQLite's findings, one a row; none for a sound file. A check that cannot
// even run (the schema itself unreadable) is a finding too.
export async function integrityProblems(db: DatabaseHandle): Promise<string[]> {
  try {
    const rows = await db.select("PRAGMA quick_check");
    return rows.map((row) => String(Object.values(row)[0])).filter((finding) => finding !== "ok");
  } catch (failure) {
    return [errorText(failure)];
  }
}

// The detail says what SQLite's English is: its findings follow a French line.
export function damageOf(problems: readonly string[]): Damage | null {
  if (problems.length === 0) return null;
  const others = problems.length > 1 ? ` (et ${problems.length - 1} autre(s))` : "";
  return {
    kind: "Base de données endommagée : des pages du fichier zanvek.db sont illisibles.",
    detail: `${FINDINGS_HEADING} ${problems[0]}${others}`,
  };
}

let current: Damage | null = null;
let latest = 0;
const listeners = new Set<() => void>();

export function subscribeDamage(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

// The damage the last check found, null for a sound file or before any check.
export function currentDamage(): Damage | null {
  return current;
}

// Checks the opened database and tells the subscribers; of checks that
// overlap (one at the start, one after a restore), the last one started wins.
export async function checkDatabaseDamage(): Promise<Damage | null> {
  const mine = ++latest;
  const found = damageOf(await integrityProblems(await openDatabase()));
  if (mine === latest) {
    current = found;
    listeners.forEach((listener) => listener());
  }
  return found;
}

// After an opening that failed, whose outcome stays for the page's life: the
// file checked on a connection of its own. Null when the failure was no damage.
// A file that cannot be loaded is damaged when SQLite cannot read its header
// or schema, and not when it cannot be reached at all (a folder denied, say).
export async function damageOfUnopened(): Promise<Damage | null> {
  const db = await loadSqlDatabase(databaseName).catch(() => null);
  if (db !== null) return damageOf(await integrityProblems(db));
  const unloadable = await databaseLoadDamage().catch(() => null);
  return unloadable === null ? null : damageOf([unloadable]);
}
