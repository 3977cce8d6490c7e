// The band header of the A4 portrait documents (invoice, payslip).
import type { jsPDF } from "jspdf";
import { accentColour, bandColour, titleColour, white } from "./palette";
import { defaultPharmacyName, settingOr, settingText, type DocumentSettings } from "./settingsText";
import { fitText } from "./textFit";

const separator = "  •  ";
// From x 14 to x 196: each line of the band is cut there.
const lineWidth = 182;

// "first  •  second": the separator comes with the second part, so a line
// whose first part is missing begins with it.
function joinedLine(first: string, second: string): string {
  return second ? `${first}${separator}${second}` : first;
}

export function bandLines(settings: DocumentSettings | undefined): [string, string] {
  const phone = settingText(settings, "phone");
  const nif = settingText(settings, "nif");
  const stat = settingText(settings, "stat");
  return [
    joinedLine(settingText(settings, "address"), phone && `Tél. ${phone}`),
    joinedLine(nif && `NIF: ${nif}`, stat && `STAT: ${stat}`),
  ];
}

export function drawA4Header(document: jsPDF, settings: DocumentSettings | undefined, title: string): void {
  const [contactLine, legalLine] = bandLines(settings);
  document.setFillColor(...bandColour);
  document.rect(0, 0, 210, 35, "F");
  document.setTextColor(white);
  document.setFont("helvetica", "bold");
  document.setFontSize(16);
  document.text(fitText(document, settingOr(settings, "pharmacy_name", defaultPharmacyName), lineWidth), 14, 14);
  document.setFont("helvetica", "normal");
  document.setFontSize(8.5);
  document.text(fitText(document, contactLine, lineWidth), 14, 21);
  document.text(fitText(document, legalLine, lineWidth), 14, 27);
  document.setTextColor(...titleColour);
  document.setFont("helvetica", "bold");
  document.setFontSize(15);
  document.text(fitText(document, title, lineWidth), 196, 48, { align: "right" });
  document.setDrawColor(...accentColour);
  document.line(14, 52, 196, 52);
}
