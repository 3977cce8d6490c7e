// The first sheet of a workbook or delimited-text file as lines of cell
// values: the used area's first row, even a blank one, is the header row;
// then every later row, blank ones included, so each keeps its line, with
// its merged cells read as a Word table's.

import { utils } from "@e965/xlsx";
import { readSheetFile } from "./sheetFile";
import { readMerges } from "./sheetMerges";

export type CellValue = string | number | boolean | Date;

export function isCellValue(value: unknown): value is CellValue {
  return typeof value === "string" || typeof value === "number" || typeof value === "boolean" || value instanceof Date;
}

export interface SheetLines {
  head: string[];
  // The line of the file (the sheet's row) that holds the headers.
  headLine: number;
  body: CellValue[][];
  // The lines of `body`, by index, that are one cell across the table:
  // headings, not rows.
  headings: number[];
}

export async function sheetLines(bytes: Uint8Array<ArrayBuffer>, options: { cellDates: boolean }): Promise<SheetLines> {
  const workbook = await readSheetFile(bytes, options);
  const firstName = workbook.SheetNames[0];
  const sheet = firstName === undefined ? undefined : workbook.Sheets[firstName];
  if (!sheet) return { head: [], headLine: 1, body: [], headings: [] };
  const lines = utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", raw: true, blankrows: true });
  const [head, ...body] = lines.map((line) => line.map((value) => (isCellValue(value) ? value : "")));
  if (head === undefined) return { head: [], headLine: 1, body: [], headings: [] };
  const area = sheet["!ref"] === undefined ? undefined : utils.decode_range(sheet["!ref"]);
  const headings = area === undefined ? [] : readMerges(sheet, area, body);
  return { head: head.map(String), headLine: area === undefined ? 1 : area.s.r + 1, body, headings };
}
