// A list of thousands of rows, drawn a slice of rows at a time: the table
// library holds a model of every cell it is given, and for the stock of
// 20,000 medicines that model alone took 750 MB of a small PC's memory. Every page is still
// the one a single drawing would give: the columns get the widths the whole
// list would have, each slice starts on a fresh page under the head, and the
// rows of a slice's unfinished last page are drawn again by the next slice.
import type { jsPDF } from "jspdf";
import type { CellInput, UserOptions } from "jspdf-autotable";
import { cellText } from "./cellText";
import { loadedPdfKit } from "./pdfKit";

// Far more rows than a page holds (a hundred at most), so a slice never
// ends on the page it started on.
export const rowsPerSlice = 1000;

type ListRow = readonly string[];

// Rows of plain texts, too many for one drawing.
export function isLongList(body: readonly (readonly CellInput[])[]): body is ListRow[] {
  return body.length > rowsPerSlice && body.every((row) => row.every((cell) => typeof cell === "string"));
}

interface Widest {
  width: number;
  row: number;
}

// For each column, the row with its widest line and the row with its widest
// unbreakable word: with the head and foot, the rows that set the widths.
function widestRows(document: jsPDF, body: readonly ListRow[]): string[][] {
  // The body's face: the rows are ranked by width, whatever the size.
  const { fontName, fontStyle } = document.getFont();
  document.setFont("helvetica", "normal");
  // Words and short texts come back again and again: each is measured once.
  const widths = new Map<string, number>();
  const width = (text: string) => {
    let found = widths.get(text);
    if (found === undefined) widths.set(text, (found = document.getStringUnitWidth(text)));
    return found;
  };
  const widest = (texts: readonly string[]) => texts.reduce((most, text) => Math.max(most, width(text)), 0);
  const lines: Widest[] = [];
  const words: Widest[] = [];
  const keepWider = (kept: Widest[], column: number, found: Widest) => {
    if (found.width > (kept[column]?.width ?? -1)) kept[column] = found;
  };
  body.forEach((row, index) => {
    row.forEach((cell, column) => {
      const text = cellText(cell);
      keepWider(lines, column, { width: widest(text.split(/\r\n|\r|\n/)), row: index });
      keepWider(words, column, { width: widest(text.split(/[^\S\u00A0]+/)), row: index });
    });
  });
  document.setFont(fontName, fontStyle);
  const rows = new Set([...lines, ...words].map((found) => found.row));
  return [...rows].map((index) => [...body[index]]);
}

function fixedColumnWidths(document: jsPDF, look: UserOptions, body: readonly ListRow[]): UserOptions["columnStyles"] {
  const layout = loadedPdfKit().layOutTable(document, { ...look, body: widestRows(document, body) });
  const columnStyles = { ...look.columnStyles };
  for (const column of layout.columns) columnStyles[column.index] = { ...columnStyles[column.index], cellWidth: column.width };
  return columnStyles;
}

// A slice starting on an odd row keeps the list's stripes where they were.
function stripesFrom(look: UserOptions, first: number): UserOptions {
  if (look.theme !== "striped" || first % 2 === 0) return {};
  return { bodyStyles: { fillColor: 245 }, alternateRowStyles: { fillColor: 255 } };
}

// A page's drawing is a list of small texts, one per instruction, that the
// generator joins when it writes the file. A finished page is joined at once:
// held as thousands of texts, a three-year journal's pages took gigabytes.
function settlePages(document: jsPDF, from: number, to: number): void {
  const pages = document.internal.pages as unknown as string[][];
  for (let page = from; page <= to; page++) pages[page] = [pages[page].join("\n")];
}

export interface SliceStart {
  // Where the first slice starts, on the current page.
  startY: number;
  // Where every later slice starts, on a fresh page.
  pageTop: number;
}

// Returns the y just under the list's last row (foot included), on its last page.
export function drawInSlices(document: jsPDF, look: UserOptions, start: SliceStart, body: readonly ListRow[]): number {
  const columnStyles = fixedColumnWidths(document, look, body);
  let first = 0;
  let unsettled = document.getCurrentPageInfo().pageNumber;
  let startY = start.startY;
  for (;;) {
    const end = Math.min(first + rowsPerSlice, body.length);
    let pageBegun = false;
    let lastPageRow = first;
    let lastPage = document.getCurrentPageInfo().pageNumber;
    let finalY = startY;
    loadedPdfKit().autoTable(document, {
      ...look,
      ...stripesFrom(look, first),
      columnStyles,
      startY,
      body: body.slice(first, end).map((row) => [...row]),
      willDrawPage: () => {
        pageBegun = true;
      },
      didDrawCell: (data) => {
        if (!pageBegun || data.section !== "body") return;
        pageBegun = false;
        lastPageRow = first + data.row.index;
        lastPage = document.getCurrentPageInfo().pageNumber;
      },
      didDrawPage: (data) => {
        finalY = data.cursor?.y ?? finalY;
      },
    });
    if (end === body.length) return finalY;
    // The pages from the one the last page's rows began on are drawn again,
    // whole, by the next slice.
    for (let page = document.getNumberOfPages(); page >= lastPage; page--) document.deletePage(page);
    settlePages(document, unsettled, lastPage - 1);
    unsettled = lastPage;
    document.addPage();
    first = lastPageRow;
    startY = start.pageTop;
  }
}
