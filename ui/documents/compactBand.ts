// The short band of the list documents (stock state, table reports): name and
// address on the band, the title under it; first page only, no rule.
import type { jsPDF } from "jspdf";
import { bandColour, titleColour, white } from "./palette";
import { defaultPharmacyName, settingOr, settingText, type DocumentSettings } from "./settingsText";

export const compactTableTop = 51;

export function drawCompactBand(document: jsPDF, settings: DocumentSettings | undefined, title: string, titleSize: number): void {
  const width = document.internal.pageSize.getWidth();
  document.setFillColor(...bandColour);
  document.rect(0, 0, width, 32, "F");
  document.setTextColor(white);
  document.setFont("helvetica", "bold");
  document.setFontSize(16);
  document.text(settingOr(settings, "pharmacy_name", defaultPharmacyName), 14, 13);
  document.setFont("helvetica", "normal");
  document.setFontSize(9);
  document.text(settingText(settings, "address"), 14, 21);
  document.setTextColor(...titleColour);
  document.setFont("helvetica", "bold");
  document.setFontSize(titleSize);
  document.text(title, width - 14, 44, { align: "right" });
}
