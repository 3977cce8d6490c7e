// Every document starts here: millimetres, and every text it writes made
// printable in the standard faces on its way to the page.
import type { jsPDF } from "jspdf";
import { loadPdfKit } from "./pdfKit";
import { printableText } from "./printableText";

export interface DocumentFormat {
  // "a4", or a custom [width, length] in millimetres.
  format: "a4" | [number, number];
  orientation?: "portrait" | "landscape";
}

interface TextPayload {
  text: unknown;
}

export async function createDocument({ format, orientation = "portrait" }: DocumentFormat): Promise<jsPDF> {
  const { jsPDF } = await loadPdfKit();
  const document = new jsPDF({ unit: "mm", format, orientation });
  // The generator's own hook, run on the lines of every text() call (tables
  // included) before they are measured for alignment and written.
  document.internal.events.subscribe("preProcessText", (payload: TextPayload) => {
    if (Array.isArray(payload.text)) payload.text = payload.text.map((line: unknown) => (typeof line === "string" ? printableText(line) : line));
  });
  return document;
}
