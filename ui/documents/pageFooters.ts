// Footer text and page number on every page of an A4 portrait document,
// written once everything else is drawn so the page count is known.
import type { jsPDF } from "jspdf";
import { footerGrey } from "./palette";
import { defaultFooter, settingOr, type DocumentSettings } from "./settingsText";
import { oneLine, wrappedLines } from "./textFit";

const footerY = 288;
const left = 14;
const right = 196;
// Between the footer text and the page number.
const footerGap = 4;
const footerSize = 8;
const footerLineHeight = footerSize * 1.15 * (25.4 / 72);
// The footer is wrapped before the page count is known: it leaves room for
// the widest number a document may reach.
const widestNumber = "Page 999/999";

// The lowest baseline of a text drawn above a one-line footer (where the
// tables' bottom margin ends), and where a block moved past the footers
// starts on its new page.
const lowestBaseline = 283;
const continuedTop = 20;

export interface PageFooters {
  // The footer text as wrapped; its last line stands beside the page number.
  lines: string[];
  // How far the footer's first line stands above the page number's line.
  rise: number;
  // The face's weight: the footers keep the one the document's last text uses.
  weight: "normal" | "bold";
}

// The footer text wrapped to the room left of the page number, in the
// footers' own face. The document's font and size stay as they were.
export function pageFooters(document: jsPDF, settings: DocumentSettings | undefined, weight: PageFooters["weight"]): PageFooters {
  const font = document.getFont();
  const size = document.getFontSize();
  document.setFont("helvetica", weight);
  document.setFontSize(footerSize);
  const width = right - left - footerGap - document.getTextWidth(widestNumber);
  const lines = wrappedLines(document, oneLine(settingOr(settings, "receipt_footer", defaultFooter)), width);
  document.setFont(font.fontName, font.fontStyle);
  document.setFontSize(size);
  return { lines, rise: (lines.length - 1) * footerLineHeight, weight };
}

// Where a block whose last baseline lies `height` mm under its top goes: at
// `top` while it stays above the footers, else at the top of a new page.
export function blockTop(document: jsPDF, footers: PageFooters, top: number, height: number): number {
  if (top + height <= lowestBaseline - footers.rise) return top;
  document.addPage();
  return continuedTop;
}

// A footer longer than its line wraps upwards: the page number keeps its place.
export function drawPageFooters(document: jsPDF, footers: PageFooters): void {
  const pages = document.getNumberOfPages();
  for (let page = 1; page <= pages; page += 1) {
    document.setPage(page);
    document.setFont("helvetica", footers.weight);
    document.setFontSize(footerSize);
    document.setTextColor(footerGrey);
    document.text(footers.lines, left, footerY - footers.rise, { lineHeightFactor: 1.15 });
    document.text(`Page ${page}/${pages}`, right, footerY, { align: "right" });
  }
}
