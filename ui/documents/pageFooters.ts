// Footer text and page number on every page of an A4 portrait document,
// written once everything else is drawn so the page count is known.
import type { jsPDF } from "jspdf";
import { footerGrey } from "./palette";
import { defaultFooter, settingOr, type DocumentSettings } from "./settingsText";

// The footers keep the font family and weight in force when called.
export function drawPageFooters(document: jsPDF, settings: DocumentSettings | undefined): void {
  const pages = document.getNumberOfPages();
  const footer = settingOr(settings, "receipt_footer", defaultFooter);
  for (let page = 1; page <= pages; page += 1) {
    document.setPage(page);
    document.setFontSize(8);
    document.setTextColor(footerGrey);
    document.text(footer, 14, 288);
    document.text(`Page ${page}/${pages}`, 196, 288, { align: "right" });
  }
}
