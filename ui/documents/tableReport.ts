// Any list its caller has already put into texts, as an A4 table.
import { compactTableTop, drawCompactBand } from "./compactBand";
import { tableReportFileName } from "./fileNames";
import { createDocument } from "./pdfDocument";
import { savePdf } from "./savePdf";
import type { DocumentSettings } from "./settingsText";
import { drawTable } from "./table";

// Up to this many columns the page stays portrait.
export const portraitColumns = 6;

export async function printTableReport(
  title: string,
  columns: readonly string[],
  rows: readonly (readonly string[])[],
  settings?: DocumentSettings,
  footRow: readonly string[] | null = null,
): Promise<string | null> {
  const orientation = columns.length > portraitColumns ? "landscape" : "portrait";
  const document = await createDocument({ format: "a4", orientation });
  drawCompactBand(document, settings, title, 14);
  drawTable(document, {
    startY: compactTableTop,
    head: [[...columns]],
    body: rows.map((row) => [...row]),
    foot: footRow ? [[...footRow]] : [],
    fontSize: 8,
  });
  return savePdf(document, tableReportFileName(title));
}
