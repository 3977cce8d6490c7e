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

export function cellText(cell: unknown): string {
  return cell instanceof Date ? localIsoDate(cell) : String(cell);
}

// A reading shown so that it cannot be taken for the other: "2,9", "2 900".
const readingFormat = new Intl.NumberFormat("fr-FR", { maximumFractionDigits: 6 });

export function unreadableNumber(cell: unknown, header: string): string {
  return `« ${cellText(cell).trim()} » n’est pas un nombre lisible (colonne « ${header.trim()} »)`;
}

export function unreadableDate(cell: unknown, header: string): string {
  return `« ${cellText(cell).trim()} » n’est pas une date lisible (colonne « ${header.trim()} »)`;
}

// A quantity written "2.900" may be 2,9 or 2 900: the person says which.
export function twoWayNumber(cell: unknown, header: string, decimal: number, thousands: number): string {
  const [a, b] = [decimal, thousands].map((n) => readingFormat.format(n));
  return `« ${cellText(cell).trim()} » se lit ${a} ou ${b} : écrivez ${a.replace(/\s/g, "")} ou ${b.replace(/\s/g, "")} (colonne « ${header.trim()} »)`;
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
