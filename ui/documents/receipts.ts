// The two receipts of a sale: the A4 invoice and the thermal ticket.
import { jsPDF } from "jspdf";
import { formatDate, formatMoney } from "../db/format";
import { drawA4Header } from "./a4Header";
import { drawPageFooters } from "./pageFooters";
import { alertColour } from "./palette";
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
  ticketAmountLines,
  ticketQuantityText,
  type ReceiptCustomer,
  type ReceiptLine,
  type ReceiptSale,
} from "./receiptData";
import { savePdf } from "./savePdf";
import { defaultFooter, defaultPharmacyName, settingOr, settingText, type DocumentSettings } from "./settingsText";
import { drawTable } from "./table";
import { legalLine, showsLegalLine, ticketLength, ticketMetrics, ticketWidth, type TicketWidthInput } from "./ticketLayout";

export type { ReceiptCustomer, ReceiptLine, ReceiptSale } from "./receiptData";

const infoGrey = 30;

export function printInvoiceA4(
  sale: ReceiptSale,
  lines: readonly ReceiptLine[],
  customer: ReceiptCustomer | null | undefined,
  settings: DocumentSettings | undefined,
): Promise<string | null> {
  const document = new jsPDF({ unit: "mm", format: "a4" });
  drawA4Header(document, settings, "FACTURE / REÇU");

  document.setFont("helvetica", "normal");
  document.setFontSize(10);
  document.setTextColor(infoGrey);
  document.text(`Référence : ${fieldText(sale.reference)}`, 14, 61);
  document.text(`Date : ${formatDate(sale.date)}`, 14, 67);
  document.text(`Client : ${customerName(customer)}`, 115, 61);
  document.text(`Paiement : ${paymentMethod(sale)}`, 115, 67);

  const tableEnd = drawTable(document, {
    startY: 76,
    head: [invoiceColumns],
    body: lines.map(invoiceRow),
    foot: [invoiceFoot(sale)],
    fontSize: 9,
    cellPadding: 3,
    columnAlign: invoiceColumnAlign,
  });

  const y = tableEnd + 9;
  document.setFont("helvetica", "normal");
  document.setFontSize(10);
  document.setTextColor(infoGrey);
  document.text(`Montant payé : ${formatMoney(sale.paid)}`, 196, y, { align: "right" });
  if (isPartlyPaid(sale)) {
    document.setTextColor(...alertColour);
    document.text(`Reste à payer : ${formatMoney(remainingAmount(sale))}`, 196, y + 6, { align: "right" });
  }

  drawPageFooters(document, settings);
  return savePdf(document, `Facture_${fieldText(sale.reference)}.pdf`);
}

export function printThermalTicket(
  sale: ReceiptSale,
  lines: readonly ReceiptLine[],
  customer: ReceiptCustomer | null | undefined,
  settings: DocumentSettings | undefined,
  width?: TicketWidthInput,
): Promise<string | null> {
  const paper = ticketMetrics(ticketWidth(width, settings));
  const { margin, textWidth } = paper;
  const right = paper.width - margin;
  const centre = paper.width / 2;
  const document = new jsPDF({ unit: "mm", format: [paper.width, ticketLength(sale, lines, paper.nameDivisor)], orientation: "portrait" });

  const rule = (at: number) => document.line(margin, at, right, at);
  const centredLines = (text: string, from: number): number => {
    let at = from;
    for (const line of document.splitTextToSize(text, textWidth)) {
      document.text(line, centre, at, { align: "center" });
      at += 3.5;
    }
    return at;
  };

  document.setTextColor(0);
  document.setFont("courier", "bold");
  document.setFontSize(paper.nameSize);
  document.text(settingOr(settings, "pharmacy_name", defaultPharmacyName), centre, 6, { align: "center" });
  let y = 11;

  document.setFont("courier", "normal");
  document.setFontSize(paper.bodySize);
  const phone = settingText(settings, "phone");
  const contact = [settingText(settings, "legal_name"), settingText(settings, "address"), phone && `Tél: ${phone}`];
  for (const text of contact.filter(Boolean)) y = centredLines(text, y);
  const legal = legalLine(settings);
  if (showsLegalLine(settings) && legal) {
    document.text(legal, centre, y, { align: "center" });
    y += 4;
  }

  document.setLineWidth(0.2);
  rule(y);
  y += 4;
  document.setFont("courier", "bold");
  document.text("TICKET / FACTURE", centre, y, { align: "center" });
  y += 4;
  document.setFont("courier", "normal");
  document.text(`Réf: ${fieldText(sale.reference)}`, margin, y);
  y += 3.5;
  document.text(`Date: ${formatDate(sale.date)}`, margin, y);
  y += 3.5;
  document.text(`Client: ${customerName(customer)}`, margin, y);
  y += 4;
  rule(y);
  y += 4;

  for (const line of lines) {
    document.setFont("courier", "bold");
    for (const part of document.splitTextToSize(fieldText(line.product_name), textWidth)) {
      document.text(part, margin, y);
      y += 3.5;
    }
    document.setFont("courier", "normal");
    document.text(ticketQuantityText(line), margin, y);
    document.text(formatMoney(line.total), right, y, { align: "right" });
    y += 5;
  }
  rule(y);
  y += 4;

  for (const amount of ticketAmountLines(sale)) {
    document.setFont("courier", amount.bold ? "bold" : "normal");
    document.text(amount.label, margin, y);
    document.text(amount.amount, right, y, { align: "right" });
    y += 4;
  }
  // Keeps the weight of the last amount line: bold after "RESTE".
  document.text(`Paiement: ${paymentMethod(sale)}`, margin, y);
  y += 5;
  rule(y);
  y += 5;

  document.setFontSize(paper.footerSize);
  y = centredLines(settingOr(settings, "receipt_footer", defaultFooter), y);
  document.text("Document généré hors ligne", centre, y + 2, { align: "center" });

  return savePdf(document, `Ticket_${paper.width}mm_${fieldText(sale.reference)}.pdf`);
}
