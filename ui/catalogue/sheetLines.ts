// The first sheet of a workbook or delimited-text file as lines of cell
// values: the used area's first row, even a blank one, is the header row;
// then every later row, blank ones included, so each keeps its line.

import { utils } from "@e965/xlsx";
import { readSheetFile } from "../db/sheetFile";
import { isCellValue, type ImportValue } from "./importRow";

export interface SheetLines {
  head: string[];
  // The line of the file (the sheet's row) that holds the headers.
  headLine: number;
  body: ImportValue[][];
}

export function sheetLines(bytes: Uint8Array): SheetLines {
  const workbook = readSheetFile(bytes, { cellDates: true });
  const firstName = workbook.SheetNames[0];
  const sheet = firstName === undefined ? undefined : workbook.Sheets[firstName];
  if (!sheet) return { head: [], headLine: 1, body: [] };
  const lines = utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", raw: true, blankrows: true });
  const [head, ...body] = lines.map((line) => line.map((value) => (isCellValue(value) ? value : "")));
  if (head === undefined) return { head: [], headLine: 1, body: [] };
  const area = sheet["!ref"];
  const headLine = area === undefined ? 1 : utils.decode_range(area).s.r + 1;
  return { head: head.map(String), headLine, body };
}
