// Every document a page can ask for, by name, with the arguments its
// function takes: what crosses to the document worker.
import { printPayslip } from "./payslip";
import { printInvoiceA4, printThermalTicket } from "./receipts";
import { printStockState } from "./stockState";
import { printTableReport } from "./tableReport";

const documents = {
  stockState: printStockState,
  tableReport: printTableReport,
  invoice: printInvoiceA4,
  ticket: printThermalTicket,
  payslip: printPayslip,
};

export type DocumentName = keyof typeof documents;

export type DocumentRequest = { [N in DocumentName]: { name: N; args: Parameters<(typeof documents)[N]> } }[DocumentName];

export function isDocumentRequest(value: unknown): value is DocumentRequest {
  if (typeof value !== "object" || value === null || !("name" in value) || !("args" in value)) return false;
  return typeof value.name === "string" && Object.hasOwn(documents, value.name) && Array.isArray(value.args);
}

// Draws the document and saves it through `savePdf`.
export function drawRequested(request: DocumentRequest): Promise<string | null> {
  switch (request.name) {
    case "stockState":
      return printStockState(...request.args);
    case "tableReport":
      return printTableReport(...request.args);
    case "invoice":
      return printInvoiceA4(...request.args);
    case "ticket":
      return printThermalTicket(...request.args);
    case "payslip":
      return printPayslip(...request.args);
  }
}
