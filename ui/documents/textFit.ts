// Texts drawn at fixed places: made to stay on their one line and in their box.
import type { jsPDF } from "jspdf";
import { printableText } from "./printableText";

// A text typed over several lines, as one line.
export function oneLine(text: string): string {
  return text.replace(/[ \t]*[\r\n]+[ \t]*/g, " ");
}

const ellipsis = "…";

// The text as printed, cut with an ellipsis where it would pass `width` mm in
// the document's current font and size.
export function fitText(document: jsPDF, text: string, width: number): string {
  const printable = printableText(oneLine(text));
  if (document.getTextWidth(printable) <= width) return printable;
  const characters = Array.from(printable);
  let kept = characters.length;
  while (kept > 0 && document.getTextWidth(`${characters.slice(0, kept).join("").trimEnd()}${ellipsis}`) > width) kept -= 1;
  return `${characters.slice(0, kept).join("").trimEnd()}${ellipsis}`;
}

// Each line of the text wrapped to `width` mm in the current font and size.
export function wrappedLines(document: jsPDF, text: string, width: number): string[] {
  return document.splitTextToSize(printableText(text), width);
}
