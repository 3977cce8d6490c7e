// The lines of a table that hold a row, each with its line in the file: the
// readers keep blank lines so that every line keeps its number, and a line
// with nothing under the headers is no row.

import type { CellValue, SheetLines } from "./sheetLines";

export interface FilledLine {
  line: number;
  cells: CellValue[];
  // A heading's text: the line is one cell across the table, no row.
  heading?: string;
}

export function filledLines({ head, headLine, body, headings }: SheetLines): FilledLine[] {
  const headingLines = new Set(headings);
  const filled: FilledLine[] = [];
  body.forEach((cells, index) => {
    if (!cells.slice(0, head.length).some((cell) => cell !== "")) return;
    const line = headLine + 1 + index;
    filled.push(headingLines.has(index) ? { line, cells, heading: String(cells[0]).trim() } : { line, cells });
  });
  return filled;
}
