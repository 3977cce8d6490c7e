// Every document starts here: millimetres, and every text it writes made
// printable in the standard faces on its way to the page.
import type { jsPDF } from "jspdf";
import { documentChannel } from "./documentChannel";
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
  // Compressed content streams: a thousand-page list is a tenth of its size.
  const document = new jsPDF({ unit: "mm", format, orientation, compress: true });
  const channel = documentChannel();
  if (channel) document.internal.events.subscribe("addPage", () => channel.pagesDrawn(document.getNumberOfPages()));
  // The generator's own hook, run on the lines of every text() call (tables
  // included) before they are measured for alignment and written.
  document.internal.events.subscribe("preProcessText", (payload: TextPayload) => {
    if (Array.isArray(payload.text)) payload.text = payload.text.map((line: unknown) => (typeof line === "string" ? printableText(line) : line));
  });
  keepFontList(document);
  return document;
}

// The table library asks for the list of fonts at every cell it styles, and
// the generator builds it anew each time: 400,000 lists for a long list.
function keepFontList(document: jsPDF): void {
  const build = document.getFontList.bind(document);
  let kept: ReturnType<jsPDF["getFontList"]> | undefined;
  document.internal.events.subscribe("addFont", () => (kept = undefined));
  document.getFontList = () => (kept ??= build());
}
