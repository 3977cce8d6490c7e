// Turns a chosen import file into rows keyed by its column headers, giving
// the columns no meaning: spreadsheets through the spreadsheet reader, DOCX
// through its HTML conversion, DOC as an HTML document or delimited text.

import * as XLSX from "@e965/xlsx";
import mammoth from "mammoth";
import { importRow, type ImportRow, type ImportValue } from "./importRow";

// What the file input gives: a File, or anything with its name and bytes.
export interface ChosenFile {
  readonly name: string;
  arrayBuffer(): Promise<ArrayBuffer>;
}

function extensionOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return (dot === -1 ? fileName : fileName.slice(dot + 1)).toLowerCase();
}

function rowsOfTable(headers: readonly string[], lines: readonly (readonly ImportValue[])[]): ImportRow[] {
  return lines.map((cells) => importRow(headers.map((header, i) => [header, cells[i] ?? ""] as const)));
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

function isCellValue(value: unknown): value is ImportValue {
  return typeof value === "string" || typeof value === "number" || typeof value === "boolean" || value instanceof Date;
}

// Plain-text formats keep their cells as text (`raw`), so that "4,5" and
// "31/12/2027" reach the import as typed instead of as 45 and a US date.
function readSpreadsheet(bytes: ArrayBuffer): ImportRow[] {
  const workbook = XLSX.read(new Uint8Array(bytes), { type: "array", cellDates: true, raw: true });
  const firstName = workbook.SheetNames[0];
  const sheet = firstName === undefined ? undefined : workbook.Sheets[firstName];
  if (!sheet) return [];
  // Blank rows are kept here so that the used area's first row, even a blank
  // one, is the header row; blank data rows are dropped below.
  const lines = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", raw: true, blankrows: true });
  const [head, ...body] = lines.map((line) => line.map((value) => (isCellValue(value) ? value : "")));
  if (head === undefined) return [];
  const width = head.length;
  const filled = body.filter((cells) => cells.slice(0, width).some((cell) => cell !== ""));
  return rowsOfTable(head.map(String), filled);
}

// The converter's browser build reads `arrayBuffer` and its Node build (the
// tests) reads `buffer`; both hand the bytes to the same unzipper.
async function readDocx(bytes: ArrayBuffer): Promise<ImportRow[]> {
  const input = { arrayBuffer: bytes, buffer: bytes };
  const { value } = await mammoth.convertToHtml(input);
  return parseHtmlTable(value);
}

export async function readImportFile(file: ChosenFile): Promise<ImportRow[]> {
  const bytes = await file.arrayBuffer();
  const extension = extensionOf(file.name);
  if (extension === "docx") return readDocx(bytes);
  if (extension === "doc") return parseHtmlTable(new TextDecoder("utf-8").decode(bytes));
  return readSpreadsheet(bytes);
}
