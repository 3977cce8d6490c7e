// One data row of an import file: the file's column headers, in column
// order, each with the row's cell. A header met twice keeps its first place
// and the later cell.

import type { CellValue } from "../files/sheetLines";

export type ImportValue = CellValue;

export type ImportRow = ReadonlyMap<string, ImportValue>;

export function importRow(pairs: Iterable<readonly [string, ImportValue]>): ImportRow {
  const row = new Map<string, ImportValue>();
  for (const [header, value] of pairs) row.set(header, value);
  return row;
}

// A data row with the line of the file it stands on, so that a message can
// send the person to it.
export interface ImportLine {
  line: number;
  row: ImportRow;
  // A heading's text, when the line is one cell across the table.
  heading?: string;
}
