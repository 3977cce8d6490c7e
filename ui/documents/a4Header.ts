// The band header of the A4 portrait documents (invoice, payslip).
import type { jsPDF } from "jspdf";
import { accentColour, bandColour, titleColour, white } from "./palette";
import { printableText } from "./printableText";
import { defaultPharmacyName, settingOr, settingText, type DocumentSettings } from "./settingsText";
import { fitText, oneLine, wrappedLines } from "./textFit";

const separator = "  •  ";
// From x 14 to x 196: each line of the band is wrapped there.
const lineWidth = 182;
const smallSize = 8.5;
// The band's two small lines stand 6 mm apart; a line that wraps takes a
// line of its size per extra line.
const entryStep = 6;
const wrapStep = smallSize * 1.15 * (25.4 / 72);
// The band grows into the white above the title; the title moves down only
// when less than about 5 mm of white would stay between them.
const titleBelowBand = 9;

export interface BandEntry {
  // "first  •  second": the separator comes with the second part, so a line
  // whose first part is missing begins with it.
  line: string;
  // The parts set, each printed on lines of its own when the line is too long.
  parts: string[];
}

function bandEntry(first: string, second: string): BandEntry {
  return { line: second ? `${first}${separator}${second}` : first, parts: [first, second].filter(Boolean) };
}

// The address with the phone, then the NIF with the STAT.
export function bandEntries(settings: DocumentSettings | undefined): [BandEntry, BandEntry] {
  const phone = settingText(settings, "phone");
  const nif = settingText(settings, "nif");
  const stat = settingText(settings, "stat");
  return [bandEntry(settingText(settings, "address"), phone && `Tél. ${phone}`), bandEntry(nif && `NIF: ${nif}`, stat && `STAT: ${stat}`)];
}

// Nothing of the identity is cut: an entry too long for its line puts each
// part on a line of its own, and a part too long for one line wraps.
function entryLines(document: jsPDF, entry: BandEntry): string[] {
  const line = printableText(oneLine(entry.line));
  if (document.getTextWidth(line) <= lineWidth) return [line];
  return entry.parts.flatMap((part) => wrappedLines(document, oneLine(part), lineWidth));
}

// Draws the header; returns how far the title and its rule stand lower than
// their usual place, for the page's content to follow them down.
export function drawA4Header(document: jsPDF, settings: DocumentSettings | undefined, title: string): number {
  document.setFont("helvetica", "normal");
  document.setFontSize(smallSize);
  const [contact, legal] = bandEntries(settings).map((entry) => entryLines(document, entry));
  const legalTop = 21 + entryStep + (contact.length - 1) * wrapStep;
  // The band ends 8 mm under its last line, as under the usual one at 27.
  const bandHeight = legalTop + (legal.length - 1) * wrapStep + 8;
  const shift = Math.max(0, bandHeight + titleBelowBand - 48);

  document.setFillColor(...bandColour);
  document.rect(0, 0, 210, bandHeight, "F");
  document.setTextColor(white);
  document.setFont("helvetica", "bold");
  document.setFontSize(16);
  document.text(fitText(document, settingOr(settings, "pharmacy_name", defaultPharmacyName), lineWidth), 14, 14);
  document.setFont("helvetica", "normal");
  document.setFontSize(smallSize);
  document.text(contact, 14, 21, { lineHeightFactor: 1.15 });
  document.text(legal, 14, legalTop, { lineHeightFactor: 1.15 });
  document.setTextColor(...titleColour);
  document.setFont("helvetica", "bold");
  document.setFontSize(15);
  document.text(fitText(document, title, lineWidth), 196, 48 + shift, { align: "right" });
  document.setDrawColor(...accentColour);
  document.line(14, 52 + shift, 196, 52 + shift);
  return shift;
}
