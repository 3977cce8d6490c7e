// What the first screen says when the start could not open the database:
// what happened and what to do, in French, the host's or SQLite's own text
// kept apart as its detail. A damaged file has its own screen, with the restore.
import { failureText } from "../db/errors";
import { damageOfUnopened, type Damage } from "../db/integrity";
import { sqliteCause, sqliteSentence } from "../db/sqliteFailures";
import { dataFolderState, type DataFolderState } from "../platform";

export interface StartFailure {
  message: string;
  detail: string;
}

// The write-ahead log grows to about 4 Mo before SQLite folds it back, beside
// its index in shared memory: what an opening may write before anything else.
export const START_ROOM_BYTES = 5 * 1024 * 1024;

const RETRY = "puis cliquez sur « Réessayer »";

export function sizeText(bytes: number): string {
  if (bytes < 1024 * 1024) return `${Math.floor(bytes / 1024)} Ko`;
  return `${(bytes / (1024 * 1024)).toFixed(1).replace(".", ",")} Mo`;
}

function folderMessage({ folder, missingRight }: DataFolderState): string {
  const [done, right] = missingRight === "read" ? ["lu", "de lecture"] : ["modifié", "d’écriture"];
  return (
    `Le dossier des données ${folder} ne peut pas être ${done} : l’application a besoin du droit ${right} sur ce dossier. ` +
    `Donnez-lui ce droit (ou demandez-le à la personne qui s’occupe de l’ordinateur), ${RETRY}.`
  );
}

function fullDiskMessage({ folder, freeBytes }: DataFolderState): string {
  return (
    `Disque plein : il reste ${sizeText(freeBytes)} de place libre sur le disque du dossier ${folder}, ` +
    `et l’ouverture de la base de données a besoin d’au moins ${sizeText(START_ROOM_BYTES)}. ` +
    `Libérez de la place sur ce disque (fichiers inutiles, corbeille), ${RETRY}.`
  );
}

const BUSY_MESSAGE = `Base de données occupée : un autre programme utilise le fichier zanvek.db. Fermez ce programme, ${RETRY}.`;

function failureMessage(text: string): string {
  const sentence = sqliteSentence(text);
  if (sentence !== null) return sentence.replace(/réessayez\.$/, `${RETRY}.`);
  return "La base de données n’a pas pu être ouverte : cliquez sur « Réessayer » ; si cela se reproduit, redémarrez l’ordinateur.";
}

// The failure of a start, or the damage that stopped it. A busy file is said
// at once: the checks below would each wait out its lock again.
export async function startFailureOf(failure: unknown): Promise<StartFailure | { damage: Damage }> {
  const text = failureText(failure);
  const cause = sqliteCause(text);
  if (cause === "busy") return { message: BUSY_MESSAGE, detail: text };
  if (cause === "full" || cause === "io" || cause === "cantOpen" || cause === "readOnly") {
    const state = await dataFolderState().catch(() => null);
    if (state?.missingRight) return { message: folderMessage(state), detail: text };
    if (state !== null && (cause === "full" || state.freeBytes < START_ROOM_BYTES)) {
      return { message: fullDiskMessage(state), detail: text };
    }
    return { message: failureMessage(text), detail: text };
  }
  const damage = await damageOfUnopened();
  if (damage !== null) return { damage };
  return { message: failureMessage(text), detail: text };
}
