// Turns a chosen import file into rows keyed by its column headers, giving
// the columns no meaning: spreadsheets through the spreadsheet reader, DOCX
// and DOC (an HTML document or delimited text, in UTF-8 or else
// Windows-1252) through their first table.

import type { ChosenFile } from "../files/chosenFile";
import { readChosenTable } from "../files/chosenTable";
import { htmlLines } from "../files/importLines";
import type { SheetLines } from "../files/sheetLines";
import { importRow, type ImportRow, type ImportValue } from "./importRow";
import { forEachInSteps, noProgress } from "../db/inSteps";

function rowOfTable(headers: readonly string[], cells: readonly ImportValue[]): ImportRow {
  return importRow(headers.map((header, i) => [header, cells[i] ?? ""] as const));
}

function rowsOfLines({ head, body }: SheetLines): ImportRow[] {
  return body.map((cells) => rowOfTable(head, cells));
}

// The first table of an HTML document; failing that, the body's lines split
// by TAB (when the first line has one) or ";".
export function parseHtmlTable(text: string): ImportRow[] {
  return rowsOfLines(htmlLines(text));
}

export async function readImportFile(file: ChosenFile, signal?: AbortSignal): Promise<ImportRow[]> {
  const lines = await readChosenTable(file, { cellDates: true, documents: true }, signal);
  const rows: ImportRow[] = [];
  await forEachInSteps(lines.body, (cells) => rows.push(rowOfTable(lines.head, cells)), noProgress);
  return rows;
}
