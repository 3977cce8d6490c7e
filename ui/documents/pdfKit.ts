// The PDF generator and its table plug-in are a large part of the interface's
// code: they load with the first document, not at start-up.
import type { jsPDF } from "jspdf";
import type { __createTable, autoTable } from "jspdf-autotable";

export interface PdfKit {
  jsPDF: typeof jsPDF;
  autoTable: typeof autoTable;
  // Lays a table out (its columns' widths) without drawing it.
  layOutTable: typeof __createTable;
}

// The generator shapes Arabic script in every text it writes or measures.
// Ours are printed in the standard faces, which hold no Arabic letter (see
// printableText), so the pass never changes a page; a thousand-page list
// paid a second for it.
function withoutArabicShaping(pdf: typeof jsPDF): void {
  const api = pdf.API as { events: [string, unknown][]; processArabic?: unknown };
  api.events = api.events.filter(([, hook]) => hook !== api.processArabic);
  delete api.processArabic;
}

let loading: Promise<PdfKit> | undefined;
let loaded: PdfKit | undefined;

export function loadPdfKit(): Promise<PdfKit> {
  loading ??= Promise.all([import("jspdf"), import("jspdf-autotable")]).then(
    ([pdf, table]) => {
      withoutArabicShaping(pdf.jsPDF);
      return (loaded = { jsPDF: pdf.jsPDF, autoTable: table.autoTable, layOutTable: table.__createTable });
    },
    (error: unknown) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}

// For code that works on a document: every document comes from
// createDocument, which loads the kit first.
export function loadedPdfKit(): PdfKit {
  if (!loaded) throw new Error("Bibliothèque PDF non chargée.");
  return loaded;
}
