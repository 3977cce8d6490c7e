// The lines of a table that hold a row, each with its line in the file: the
// readers keep blank lines so that every line keeps its number, and a line
// with nothing under the headers is no row.

import type { CellValue, SheetLines } from "./sheetLines";

export interface FilledLine {
  line: number;
  cells: CellValue[];
}

export function filledLines({ head, headLine, body }: SheetLines): FilledLine[] {
  const filled: FilledLine[] = [];
  body.forEach((cells, index) => {
    if (cells.slice(0, head.length).some((cell) => cell !== "")) filled.push({ line: headLine + 1 + index, cells });
  });
  return filled;
}
