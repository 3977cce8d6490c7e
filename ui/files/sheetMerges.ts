// A sheet's merged cells read as a Word table's are: the value of a cell
// merged down stands on every row it covers, and a row that is one merged
// cell across the whole table is a heading. Merged across, a cell's value
// stays once, in its first column, where the sheet keeps it.

import type { Range, WorkSheet } from "@e965/xlsx";
import { importCellLimit, tooManyCellsText } from "./importBounds";

// Fills the body (the rows under the header row of the used area `area`)
// with the values merged down, and gives the indexes of its heading rows. A
// merge that starts on the header row is left to it.
export function readMerges(sheet: WorkSheet, area: Range, body: unknown[][]): number[] {
  const headings: number[] = [];
  // Merges do not overlap in a file a program saved; a made-up one whose
  // merges pile up is stopped as a table past the cell bound.
  let visited = 0;
  for (const { s, e } of sheet["!merges"] ?? []) {
    const top = s.r - area.s.r - 1;
    const column = s.c - area.s.c;
    const value = body[top]?.[column];
    if (top < 0 || column < 0 || value === undefined || value === "") continue;
    const across = area.e.c > area.s.c && s.c <= area.s.c && e.c >= area.e.c;
    const bottom = Math.min(e.r - area.s.r - 1, body.length - 1);
    for (let r = top; r <= bottom; r++) {
      visited += 1;
      if (visited > importCellLimit) throw new Error(tooManyCellsText());
      body[r][column] = value;
      if (across) headings.push(r);
    }
  }
  return headings.sort((a, b) => a - b);
}
