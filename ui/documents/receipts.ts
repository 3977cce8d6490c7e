// The two receipts of a sale: the A4 invoice and the thermal ticket.
import { formatDate, formatMoney } from "../db/format";
import { drawA4Header } from "./a4Header";
import { blockTop, drawPageFooters, pageFooters } from "./pageFooters";
import { alertColour } from "./palette";
import { createDocument } from "./pdfDocument";
import {
  customerName,
  fieldText,
  invoiceColumnAlign,
  invoiceColumns,
  invoiceFoot,
  invoiceRow,
  isPartlyPaid,
  paymentMethod,
  remainingAmount,
  type ReceiptCustomer,
  type ReceiptLine,
  type ReceiptSale,
} from "./receiptData";
import { savePdf } from "./savePdf";
import type { DocumentSettings } from "./settingsText";
import { drawTable } from "./table";
import { fitText } from "./textFit";
import { ticketMetrics, ticketWidth, type TicketWidthInput } from "./ticketLayout";
import { courierMeasure, planTicket } from "./ticketPlan";

export type { ReceiptCustomer, ReceiptLine, ReceiptSale } from "./receiptData";

const infoGrey = 30;
// The sale's details in two columns, at x 14 (cut 4 mm short of the second)
// and at x 115 (cut at the right margin).
const infoLeftWidth = 97;
const infoRightWidth = 81;

export async function printInvoiceA4(
  sale: ReceiptSale,
  lines: readonly ReceiptLine[],
  customer: ReceiptCustomer | null | undefined,
  settings: DocumentSettings | undefined,
): Promise<string | null> {
  const document = await createDocument({ format: "a4" });
  const footers = pageFooters(document, settings, "normal");
  const top = drawA4Header(document, settings, "FACTURE / REÇU");

  document.setFont("helvetica", "normal");
  document.setFontSize(10);
  document.setTextColor(infoGrey);
  document.text(fitText(document, `Référence : ${fieldText(sale.reference)}`, infoLeftWidth), 14, top + 61);
  document.text(fitText(document, `Date : ${formatDate(sale.date)}`, infoLeftWidth), 14, top + 67);
  document.text(fitText(document, `Client : ${customerName(customer)}`, infoRightWidth), 115, top + 61);
  document.text(fitText(document, `Paiement : ${paymentMethod(sale)}`, infoRightWidth), 115, top + 67);

  const tableEnd = drawTable(document, {
    startY: top + 76,
    head: [invoiceColumns],
    body: lines.map(invoiceRow),
    foot: [invoiceFoot(sale)],
    fontSize: 9,
    cellPadding: 3,
    columnAlign: invoiceColumnAlign,
    footerRoom: footers.rise,
  });

  const partlyPaid = isPartlyPaid(sale);
  // The paid and remaining lines go to a new page rather than into the footers.
  const y = blockTop(document, footers, tableEnd + 9, partlyPaid ? 6 : 0);
  document.setFont("helvetica", "normal");
  document.setFontSize(10);
  document.setTextColor(infoGrey);
  document.text(`Montant payé : ${formatMoney(sale.paid)}`, 196, y, { align: "right" });
  if (partlyPaid) {
    document.setTextColor(...alertColour);
    document.text(`Reste à payer : ${formatMoney(remainingAmount(sale))}`, 196, y + 6, { align: "right" });
  }

  drawPageFooters(document, footers);
  return savePdf(document, `Facture_${fieldText(sale.reference)}.pdf`);
}

export async function printThermalTicket(
  sale: ReceiptSale,
  lines: readonly ReceiptLine[],
  customer: ReceiptCustomer | null | undefined,
  settings: DocumentSettings | undefined,
  width?: TicketWidthInput,
): Promise<string | null> {
  const paper = ticketMetrics(ticketWidth(width, settings));
  const plan = planTicket(sale, lines, customer, settings, paper, await courierMeasure(paper.textWidth));
  const document = await createDocument({ format: [paper.width, plan.length] });
  document.setTextColor(0);
  document.setLineWidth(0.2);
  for (const y of plan.rules) document.line(paper.margin, y, paper.width - paper.margin, y);
  for (const text of plan.texts) {
    document.setFont("courier", text.bold ? "bold" : "normal");
    document.setFontSize(text.size);
    document.text(text.text, text.x, text.y, { align: text.align });
  }
  return savePdf(document, `Ticket_${paper.width}mm_${fieldText(sale.reference)}.pdf`);
}
