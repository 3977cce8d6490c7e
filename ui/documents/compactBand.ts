// The short band of the list documents (stock state, table reports): name and
// address on the band, the title under it; first page only, no rule.
import type { jsPDF } from "jspdf";
import { bandColour, titleColour, white } from "./palette";
import { defaultPharmacyName, settingOr, settingText, type DocumentSettings } from "./settingsText";
import { fitText } from "./textFit";

export const compactTableTop = 51;

export function drawCompactBand(document: jsPDF, settings: DocumentSettings | undefined, title: string, titleSize: number): void {
  const width = document.internal.pageSize.getWidth();
  // Each line is cut 14 mm before the right edge.
  const lineWidth = width - 28;
  document.setFillColor(...bandColour);
  document.rect(0, 0, width, 32, "F");
  document.setTextColor(white);
  document.setFont("helvetica", "bold");
  document.setFontSize(16);
  document.text(fitText(document, settingOr(settings, "pharmacy_name", defaultPharmacyName), lineWidth), 14, 13);
  document.setFont("helvetica", "normal");
  document.setFontSize(9);
  document.text(fitText(document, settingText(settings, "address"), lineWidth), 14, 21);
  document.setTextColor(...titleColour);
  document.setFont("helvetica", "bold");
  document.setFontSize(titleSize);
  document.text(fitText(document, title, lineWidth), width - 14, 44, { align: "right" });
}
