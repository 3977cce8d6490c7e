// A delimited-text file whose double quote is left open: the spreadsheet
// reader would take every line after it into one cell. Its fields are
// walked here as the reader walks them (same separator, a quote opening only
// a field that starts with one), and a quoted field that runs past the
// longest value a cell may hold, or to the end of the file, refuses the
// file, naming the line where its quote opens.

import { grouped } from "../db/format";
import { longestCellLimit } from "../db/rowRefusals";

const quote = 0x22;
const lineFeed = 0x0a;
const carriageReturn = 0x0d;
// Comma, TAB, semicolon, bar: on equal counts the earlier wins.
const candidates = [0x2c, 0x09, 0x3b, 0x7c];

// The most frequent candidate outside quotes in the text's start, as the
// reader chooses it.
function guessedSeparator(start: string): number {
  const counts = new Map<number, number>();
  let quoted = false;
  for (let i = 0; i < start.length; i++) {
    const code = start.charCodeAt(i);
    if (code === quote) quoted = !quoted;
    else if (!quoted && candidates.includes(code)) counts.set(code, (counts.get(code) ?? 0) + 1);
  }
  let best = candidates[0];
  for (const code of candidates) if ((counts.get(code) ?? 0) > (counts.get(best) ?? 0)) best = code;
  return best;
}

// The separator and where the fields begin: a first line "sep=;" names it
// and holds no field.
function separatorOf(text: string): { separator: number; from: number } {
  if (text.startsWith("sep=")) {
    const end = text.charCodeAt(5);
    if (end === carriageReturn && text.charCodeAt(6) === lineFeed) return { separator: text.charCodeAt(4), from: 7 };
    if (end === carriageReturn || end === lineFeed) return { separator: text.charCodeAt(4), from: 6 };
  }
  return { separator: guessedSeparator(text.slice(0, 1024)), from: 0 };
}

export function openQuoteText(line: number): string {
  return (
    `Fichier CSV abîmé : le guillemet (") ouvert ligne ${grouped(line)} n’est pas refermé dans les ${grouped(longestCellLimit)} caractères ` +
    "que peut tenir une case. " +
    "Refermez-le ou ôtez-le dans le fichier, puis importez-le de nouveau."
  );
}

export function checkOpenQuotes(text: string): void {
  // Markup (a web page saved under a spreadsheet's name) has no fields.
  if (/^[\r\n ]*</.test(text.slice(0, 1024))) return;
  const { separator, from } = separatorOf(text);
  let line = from === 0 ? 1 : 2;
  // The current field: where it starts, on which line, whether it opens
  // with a quote, and whether a quote of it is open now.
  let start = from;
  let opened = line;
  let quoted = text.charCodeAt(from) === quote;
  let inside = false;
  for (let i = from; i < text.length; i++) {
    const code = text.charCodeAt(i);
    const lineEnd = code === lineFeed || code === carriageReturn;
    if (code === quote) {
      if (quoted) inside = !inside;
    } else if (inside) {
      if (lineEnd && !(code === carriageReturn && text.charCodeAt(i + 1) === lineFeed)) line += 1;
    } else if (code === separator || lineEnd) {
      if (code === carriageReturn && text.charCodeAt(i + 1) === lineFeed) i += 1;
      if (lineEnd) line += 1;
      start = i + 1;
      opened = line;
      quoted = text.charCodeAt(start) === quote;
    }
    if (inside && i - start > longestCellLimit + 1) throw new Error(openQuoteText(opened));
  }
  // A quote still open at the end took the lines after it, however short.
  if (inside) throw new Error(openQuoteText(opened));
}
