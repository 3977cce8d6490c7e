// Turns a chosen import file into rows keyed by its column headers, giving
// the columns no meaning: spreadsheets through the spreadsheet reader, DOCX
// and DOC (an HTML document or delimited text, in UTF-8 or else
// Windows-1252) through their first table's markup.

import { readChosenFile, type ChosenFile } from "../db/chosenFile";
import { askOffThread, canWorkOffThread } from "../db/offThread";
import { htmlLines, importLines } from "./importLines";
import { importRow, isCellValue, type ImportLine, type ImportRow, type ImportValue } from "./importRow";
import { forEachInSteps, noProgress } from "../db/inSteps";
import type { SheetLines } from "./sheetLines";

function rowOfTable(headers: readonly string[], cells: readonly ImportValue[]): ImportRow {
  return importRow(headers.map((header, i) => [header, cells[i] ?? ""] as const));
}

// A line holds a row when one of its cells under a header holds something.
function addRow(rows: ImportLine[], { head, headLine }: SheetLines, cells: readonly ImportValue[], index: number): void {
  if (cells.slice(0, head.length).some((cell) => cell !== "")) rows.push({ line: headLine + 1 + index, row: rowOfTable(head, cells) });
}

// The first table of an HTML document; failing that, the body's lines split
// by TAB (when the first line has one) or ";".
export function parseHtmlTable(text: string): ImportRow[] {
  const lines = htmlLines(text);
  const rows: ImportLine[] = [];
  lines.body.forEach((cells, index) => addRow(rows, lines, cells, index));
  return rows.map(({ row }) => row);
}

function isSheetLines(value: unknown): value is SheetLines {
  if (typeof value !== "object" || value === null || !("head" in value) || !("headLine" in value) || !("body" in value)) return false;
  const { head, headLine, body } = value;
  return (
    typeof headLine === "number" &&
    Array.isArray(head) &&
    head.every((header) => typeof header === "string") &&
    Array.isArray(body) &&
    body.every((line) => Array.isArray(line) && line.every(isCellValue))
  );
}

// A worker reads the file, so that a large one leaves the page drawing and
// answering, and only the worker loads the readers.
function readLines(name: string, bytes: ArrayBuffer): Promise<SheetLines> {
  if (!canWorkOffThread()) return importLines(name, new Uint8Array(bytes));
  const start = () => new Worker(new URL("./importWorker.ts", import.meta.url), { type: "module" });
  return askOffThread(start, { name, bytes }, [bytes], isSheetLines);
}

// The rows of the file, each with its line.
export async function readImportFile(file: ChosenFile): Promise<ImportLine[]> {
  const lines = await readLines(file.name, await readChosenFile(file));
  const rows: ImportLine[] = [];
  await forEachInSteps(lines.body, (cells, index) => addRow(rows, lines, cells, index), noProgress);
  return rows;
}
