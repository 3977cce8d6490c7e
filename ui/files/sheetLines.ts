// The first sheet of a workbook or delimited-text file as lines of cell
// values: the used area's first row, even a blank one, is the header row;
// then every later row that holds something.

import { utils } from "@e965/xlsx";
import { readSheetFile } from "./sheetFile";

export type CellValue = string | number | boolean | Date;

export function isCellValue(value: unknown): value is CellValue {
  return typeof value === "string" || typeof value === "number" || typeof value === "boolean" || value instanceof Date;
}

export interface SheetLines {
  head: string[];
  body: CellValue[][];
}

export async function sheetLines(bytes: Uint8Array<ArrayBuffer>, options: { cellDates: boolean }): Promise<SheetLines> {
  const workbook = await readSheetFile(bytes, options);
  const firstName = workbook.SheetNames[0];
  const sheet = firstName === undefined ? undefined : workbook.Sheets[firstName];
  if (!sheet) return { head: [], body: [] };
  const lines = utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", raw: true, blankrows: true });
  const [head, ...body] = lines.map((line) => line.map((value) => (isCellValue(value) ? value : "")));
  if (head === undefined) return { head: [], body: [] };
  const width = head.length;
  return { head: head.map(String), body: body.filter((cells) => cells.slice(0, width).some((cell) => cell !== "")) };
}
