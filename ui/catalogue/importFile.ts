// Turns a chosen import file into rows keyed by its column headers, giving
// the columns no meaning: spreadsheets through the spreadsheet reader, DOCX
// and DOC (an HTML document or delimited text, in UTF-8 or else
// Windows-1252) through their first table.

import type { ChosenFile } from "../files/chosenFile";
import { readChosenTable } from "../files/chosenTable";
import { filledLines } from "../files/filledLines";
import { htmlTableLines } from "../files/htmlTable";
import { importRow, type ImportLine, type ImportRow, type ImportValue } from "./importRow";
import { forEachInSteps, noProgress } from "../db/inSteps";

function rowOfTable(headers: readonly string[], cells: readonly ImportValue[]): ImportRow {
  return importRow(headers.map((header, i) => [header, cells[i] ?? ""] as const));
}

// The first table of an HTML document; failing that, the body's lines split
// by TAB (when the first line has one) or ";".
export function parseHtmlTable(text: string): ImportRow[] {
  const lines = htmlTableLines(text);
  return filledLines(lines).map(({ cells }) => rowOfTable(lines.head, cells));
}

// The rows of the file, each with its line.
export async function readImportFile(file: ChosenFile, signal?: AbortSignal): Promise<ImportLine[]> {
  const lines = await readChosenTable(file, { cellDates: true, documents: true }, signal);
  const rows: ImportLine[] = [];
  await forEachInSteps(filledLines(lines), ({ line, cells, heading }) => rows.push({ line, row: rowOfTable(lines.head, cells), heading }), noProgress);
  return rows;
}
