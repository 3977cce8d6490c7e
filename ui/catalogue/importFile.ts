// Turns a chosen import file into rows keyed by its column headers, giving
// the columns no meaning: spreadsheets through the spreadsheet reader, DOCX
// through its HTML conversion, DOC as an HTML document or delimited text
// (UTF-8, or Windows-1252 when its bytes are no UTF-8).

import { readChosenFile, type ChosenFile } from "../db/chosenFile";
import { decodeText } from "../db/textDecoding";
import { importRow, isCellValue, type ImportRow, type ImportValue } from "./importRow";
import { forEachInSteps, noProgress } from "./inSteps";
import type { SheetLines } from "./sheetLines";

function extensionOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return (dot === -1 ? fileName : fileName.slice(dot + 1)).toLowerCase();
}

function rowOfTable(headers: readonly string[], cells: readonly ImportValue[]): ImportRow {
  return importRow(headers.map((header, i) => [header, cells[i] ?? ""] as const));
}

function rowsOfTable(headers: readonly string[], lines: readonly (readonly ImportValue[])[]): ImportRow[] {
  return lines.map((cells) => rowOfTable(headers, cells));
}

function cellText(cell: Element): string {
  return (cell.textContent ?? "").trim();
}

function readFirstTable(table: HTMLTableElement): ImportRow[] {
  const [head, ...body] = [...table.querySelectorAll("tr")].map((tr) =>
    [...tr.querySelectorAll("th, td")].map(cellText),
  );
  if (head === undefined) return [];
  const filled = body.filter((cells) => cells.some((cell) => cell !== ""));
  return rowsOfTable(head, filled);
}

function readDelimitedLines(text: string): ImportRow[] {
  const lines = text
    .split(/\r\n|\r|\n/)
    .map((line) => line.trim())
    .filter((line) => line !== "");
  if (lines.length < 2) return [];
  const separator = lines[0].includes("\t") ? "\t" : ";";
  const split = (line: string) => line.split(separator).map((piece) => piece.trim());
  return rowsOfTable(split(lines[0]), lines.slice(1).map(split));
}

// The first table of an HTML document; failing that, the body's lines split
// by TAB (when the first line has one) or ";".
export function parseHtmlTable(text: string): ImportRow[] {
  const document = new DOMParser().parseFromString(text, "text/html");
  const table = document.querySelector("table");
  if (table) return readFirstTable(table);
  return readDelimitedLines(document.body?.textContent ?? "");
}

function isSheetLines(value: unknown): value is SheetLines {
  if (typeof value !== "object" || value === null || !("head" in value) || !("body" in value)) return false;
  const { head, body } = value;
  return (
    Array.isArray(head) &&
    head.every((header) => typeof header === "string") &&
    Array.isArray(body) &&
    body.every((line) => Array.isArray(line) && line.every(isCellValue))
  );
}

// A worker reads the workbook, so that a large file leaves the page drawing
// and answering, and only the worker loads the spreadsheet reader; where
// there is no worker (the unit tests), this thread does.
async function readSheetLines(bytes: ArrayBuffer): Promise<SheetLines> {
  if (typeof Worker === "undefined") return (await import("./sheetLines")).sheetLines(new Uint8Array(bytes));
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./sheetWorker.ts", import.meta.url), { type: "module" });
    const finish = (outcome: () => void) => {
      worker.terminate();
      outcome();
    };
    worker.onmessage = (event: MessageEvent<unknown>) => {
      const answer = event.data;
      if (typeof answer === "object" && answer !== null && "lines" in answer && isSheetLines(answer.lines)) {
        const { lines } = answer;
        finish(() => resolve(lines));
        return;
      }
      const failure = typeof answer === "object" && answer !== null && "failure" in answer ? answer.failure : answer;
      finish(() => reject(new Error(String(failure))));
    };
    worker.onerror = (event) => finish(() => reject(new Error(event.message)));
    worker.postMessage(bytes, [bytes]);
  });
}

async function readSpreadsheet(bytes: ArrayBuffer): Promise<ImportRow[]> {
  const { head, body } = await readSheetLines(bytes);
  const rows: ImportRow[] = [];
  await forEachInSteps(body, (cells) => rows.push(rowOfTable(head, cells)), noProgress);
  return rows;
}

// The converter's browser build reads `arrayBuffer` and its Node build (the
// tests) reads `buffer`; both hand the bytes to the same unzipper. It loads
// with the first Word document, not with every import.
async function readDocx(bytes: ArrayBuffer): Promise<ImportRow[]> {
  const { default: mammoth } = await import("mammoth");
  const input = { arrayBuffer: bytes, buffer: bytes };
  const { value } = await mammoth.convertToHtml(input);
  return parseHtmlTable(value);
}

export async function readImportFile(file: ChosenFile): Promise<ImportRow[]> {
  const bytes = await readChosenFile(file);
  const extension = extensionOf(file.name);
  if (extension === "docx") return readDocx(bytes);
  if (extension === "doc") return parseHtmlTable(decodeText(new Uint8Array(bytes)));
  return readSpreadsheet(bytes);
}
