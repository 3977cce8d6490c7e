// A damaged page of the file reads as if whole until something reaches it:
// the pages would open, and only a later backup or sale would fail. A quick
// check of the whole file, once a page life after the opening, says so at once.

import { openDatabase } from "./database";
import type { DatabaseHandle } from "./handle";
import { errorText } from "./errors";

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

export function damageWarning(problems: readonly string[]): string {
  const others = problems.length > 1 ? ` (et ${problems.length - 1} autre(s))` : "";
  return (
    "Base de données endommagée : des pages du fichier zanvek.db sont illisibles. " +
    "Restaurez la dernière sauvegarde (Configuration, compte du gérant) ; ce qui a été saisi depuis sera à refaire. " +
    `Détail : ${problems[0]}${others}`
  );
}

let checking: Promise<string | null> | undefined;

// The warning to show for as long as the page lives, or null for a sound file.
export function databaseDamage(): Promise<string | null> {
  checking ??= openDatabase()
    .then(integrityProblems)
    .then((problems) => (problems.length === 0 ? null : damageWarning(problems)));
  return checking;
}
