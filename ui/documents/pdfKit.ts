// The PDF generator and its table plug-in are a large part of the interface's
// code: they load with the first document, not at start-up.
import type { jsPDF } from "jspdf";
import type { autoTable } from "jspdf-autotable";

export interface PdfKit {
  jsPDF: typeof jsPDF;
  autoTable: typeof autoTable;
}

let loading: Promise<PdfKit> | undefined;
let loaded: PdfKit | undefined;

export function loadPdfKit(): Promise<PdfKit> {
  loading ??= Promise.all([import("jspdf"), import("jspdf-autotable")]).then(
    ([pdf, table]) => (loaded = { jsPDF: pdf.jsPDF, autoTable: table.autoTable }),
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
