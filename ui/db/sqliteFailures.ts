// The one translation of SQLite's failures for the whole interface. The host
// passes SQLite's English text on; the person reads what happened and what to
// do, the English kept in brackets after it for whoever looks into the
// failure. A write refused by a rule of the schema names its field.

import { constraintRefusal } from "./constraintRefusal";

export type SqliteCause = "full" | "busy" | "readOnly" | "cantOpen" | "io" | "damaged" | "shape" | "memory" | "constraint";

const ADVICE_RESTORE = "restaurez la dernière sauvegarde (Configuration, compte du gérant)";

// SQLite's texts start the failure; a French text never matches.
const causes: readonly (readonly [RegExp, SqliteCause, string])[] = [
  [
    /^database or disk is full/,
    "full",
    "Disque plein : l’opération n’a pas pu être enregistrée. Libérez de la place sur le disque de l’ordinateur, puis réessayez.",
  ],
  [
    /^database (?:table |schema )?is locked/,
    "busy",
    "Base de données occupée par un autre programme : fermez le programme qui utilise le fichier zanvek.db, puis réessayez.",
  ],
  [
    /^attempt to write a readonly database|^access permission denied/,
    "readOnly",
    "Base de données en lecture seule : l’application n’a pas le droit d’écrire dans son dossier. Donnez-lui ce droit, puis réessayez.",
  ],
  [
    /^unable to open database file|^unable to create /,
    "cantOpen",
    "Base de données impossible à ouvrir : vérifiez que son dossier existe et qu’il est accessible en lecture et en écriture, puis réessayez.",
  ],
  [
    /^disk I\/O error/,
    "io",
    "Lecture ou écriture impossible sur le disque : vérifiez qu’il reste de la place sur le disque et qu’il fonctionne, puis réessayez.",
  ],
  [
    /^database disk image is malformed|^file is not a database|^malformed database schema/,
    "damaged",
    `Base de données endommagée : ${ADVICE_RESTORE}.`,
  ],
  [
    /^no such (?:table|column): |^table \w+ has no column named /,
    "shape",
    `La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, ${ADVICE_RESTORE}.`,
  ],
  [/^out of memory/, "memory", "Mémoire insuffisante : fermez d’autres programmes, puis réessayez."],
  [
    /^(?:\w+ )*constraint failed/,
    "constraint",
    "Enregistrement refusé par une règle de la base de données : vérifiez les valeurs saisies, puis réessayez.",
  ],
];

function matched(text: string) {
  return causes.find(([pattern]) => pattern.test(text));
}

export function sqliteCause(text: string): SqliteCause | null {
  return matched(text)?.[1] ?? null;
}

// What happened and what to do, for one of SQLite's failures; null for any other text.
export function sqliteSentence(text: string): string | null {
  return constraintRefusal(text, [])?.message ?? matched(text)?.[2] ?? null;
}

// The same with SQLite's text after it.
export function sqliteFailureText(text: string): string | null {
  const sentence = sqliteSentence(text);
  return sentence === null ? null : `${sentence} (${text})`;
}

interface WrittenStatement {
  sql: string;
  params: readonly unknown[];
}

// What a refused batch rejects with: a rule of the schema named with the
// batch's own values, any other failure of SQLite in French.
export function writeFailure(failure: unknown, statements: readonly WrittenStatement[]): unknown {
  const refusal = constraintRefusal(failure, statements);
  if (refusal !== null) return refusal;
  // The host rejects with a text; a text it stays.
  const text = failure instanceof Error ? failure.message : String(failure);
  const french = sqliteFailureText(text);
  if (french === null) return failure;
  return failure instanceof Error ? new Error(french) : french;
}
