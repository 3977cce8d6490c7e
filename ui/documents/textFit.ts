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

// Where an identity line (phones, address parts) may break before anywhere
// else; the separator stays at the end of the line it closes.
const partSeparator = /(?<=, | \/ )/;

// Each line of the text, broken first after its separators, so that a part
// that fits the width (a phone number, a NIF, a part of the address) is never
// cut; a part too long for one line is wrapped by `wrap`.
export function linesAtSeparators(text: string, fits: (line: string) => boolean, wrap: (text: string) => string[]): string[] {
  return text.split(/\r?\n/).flatMap((paragraph) => {
    const lines: string[] = [];
    let current = "";
    for (const part of paragraph.split(partSeparator)) {
      const joined = current + part;
      if (fits(joined.trimEnd())) {
        current = joined;
        continue;
      }
      if (current.trim() !== "") lines.push(current.trimEnd());
      current = part;
      if (!fits(part.trimEnd())) {
        const wrapped = wrap(part.trimEnd());
        lines.push(...wrapped.slice(0, -1));
        current = `${wrapped.at(-1) ?? ""}${part.endsWith(" ") ? " " : ""}`;
      }
    }
    if (current.trim() !== "" || lines.length === 0) lines.push(current.trimEnd());
    return lines;
  });
}
