// The one table look of the documents: striped, head on the accent colour,
// foot on the band colour, grey 80 body text, 40 pt margins (the layout's own),
// and no row split across two pages.
import type { jsPDF } from "jspdf";
import type { CellInput, Styles, UserOptions } from "jspdf-autotable";
import { loadedPdfKit } from "./pdfKit";
import { accentColour, bandColour } from "./palette";
import { cellText } from "./cellText";
import { drawInSlices, isLongList } from "./tableSlices";

export type TableCell = CellInput;
export type TableRow = TableCell[];

export interface DocumentTable {
  startY: number;
  head: TableRow[];
  body: TableRow[];
  foot?: TableRow[];
  fontSize: number;
  // Millimetres; the layout's 5 pt when absent.
  cellPadding?: number;
  // Body cells only (the layout's rule): head and foot cells stay left
  // unless a cell says otherwise.
  columnAlign?: Readonly<Record<number, Styles["halign"]>>;
  // The payslip's totals: white cells outlined in grey 200.
  grid?: boolean;
  // Starts on a new page rather than split across two.
  keepTogether?: boolean;
  // Millimetres kept free above the 40 pt bottom margin (for page footers
  // taller than their one line).
  footerRoom?: number;
}

// 40 pt, in millimetres.
const tableMargin = 40 * (25.4 / 72);

// Everything but where the table starts and what its body holds.
function tableLook(table: DocumentTable): UserOptions {
  const columnStyles: Record<string, Partial<Styles>> = {};
  for (const [column, halign] of Object.entries(table.columnAlign ?? {})) columnStyles[column] = { halign };
  const allCells: Partial<Styles> = { fontSize: table.fontSize };
  if (table.cellPadding !== undefined) allCells.cellPadding = table.cellPadding;
  if (table.grid) {
    allCells.lineWidth = 0.1;
    allCells.lineColor = 200;
  }
  return {
    theme: table.grid ? "grid" : "striped",
    head: table.head,
    foot: table.foot ?? [],
    showHead: "everyPage",
    showFoot: "everyPage",
    // A row that does not fit goes whole to the next page, under the head:
    // a count sheet must never show half a medicine's stock on each page.
    rowPageBreak: "avoid",
    margin: { top: tableMargin, bottom: tableMargin + (table.footerRoom ?? 0) },
    styles: allCells,
    headStyles: { fillColor: [...accentColour] },
    footStyles: { fillColor: [...bandColour] },
    columnStyles,
    // Before the columns are measured, so widths are those of what is printed.
    didParseCell: (data) => {
      data.cell.text = data.cell.text.map(cellText);
    },
  };
}

// Draws the table over as many pages as it needs; returns the y just under
// its last row (foot included) on its last page, which stays current.
export function drawTable(document: jsPDF, table: DocumentTable): number {
  const look = tableLook(table);
  if (!table.keepTogether && isLongList(table.body)) return drawInSlices(document, look, { startY: table.startY, pageTop: tableMargin }, table.body);
  let finalY = table.startY;
  loadedPdfKit().autoTable(document, {
    ...look,
    startY: table.startY,
    body: table.body,
    pageBreak: table.keepTogether ? "avoid" : "auto",
    didDrawPage: (data) => {
      finalY = data.cursor?.y ?? finalY;
    },
  });
  return finalY;
}
