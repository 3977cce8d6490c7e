// Footer text and page number on every page of an A4 portrait document,
// written once everything else is drawn so the page count is known.
import type { jsPDF } from "jspdf";
import { footerGrey } from "./palette";
import { defaultFooter, settingOr, type DocumentSettings } from "./settingsText";
import { fitText } from "./textFit";

const footerY = 288;
const left = 14;
const right = 196;
// Between the footer text and the page number.
const footerGap = 4;

// The lowest baseline of a text drawn above the footers, and where a block
// moved past them starts on its new page.
const lowestBaseline = 282;
const continuedTop = 20;

// Where a block whose last baseline lies `height` mm under its top goes: at
// `top` while it stays above the footers, else at the top of a new page.
export function blockTop(document: jsPDF, top: number, height: number): number {
  if (top + height <= lowestBaseline) return top;
  document.addPage();
  return continuedTop;
}

// The footers keep the font family and weight in force when called. The
// footer text is one line, cut before the page number.
export function drawPageFooters(document: jsPDF, settings: DocumentSettings | undefined): void {
  const pages = document.getNumberOfPages();
  const footer = settingOr(settings, "receipt_footer", defaultFooter);
  for (let page = 1; page <= pages; page += 1) {
    document.setPage(page);
    document.setFontSize(8);
    document.setTextColor(footerGrey);
    const number = `Page ${page}/${pages}`;
    document.text(fitText(document, footer, right - left - footerGap - document.getTextWidth(number)), left, footerY);
    document.text(number, right, footerY, { align: "right" });
  }
}
