// The rows an import leaves out, each named by its line in the file and the
// reason, so the person can mend the file: the first ten, then how many more.

import { localIsoDate } from "./format";

export interface LeftOutRow {
  line: number;
  reason: string;
}

const namedRows = 10;

export function missingIdentity(code: string, name: string): string | null {
  if (code === "" && name === "") return "code et nom manquants";
  if (code === "") return "code manquant";
  if (name === "") return "nom manquant";
  return null;
}

function cellText(cell: unknown): string {
  return cell instanceof Date ? localIsoDate(cell) : String(cell);
}

export function unreadableNumber(cell: unknown, header: string): string {
  return `« ${cellText(cell).trim()} » n’est pas un nombre lisible (colonne « ${header.trim()} »)`;
}

// A packaging factor holds at least something: 0 would store another stock.
export function emptyPackaging(cell: unknown, header: string): string {
  return `« ${cellText(cell).trim()} » : il faut un nombre supérieur à 0 (colonne « ${header.trim()} »)`;
}

// "ligne 4 : nom manquant ; ligne 9 : … ; et 3 autre(s)".
export function leftOutList(rows: readonly LeftOutRow[]): string {
  const named = rows.slice(0, namedRows).map(({ line, reason }) => `ligne ${line} : ${reason}`);
  const rest = rows.length - named.length;
  return [...named, ...(rest > 0 ? [`et ${rest} autre(s)`] : [])].join(" ; ");
}
