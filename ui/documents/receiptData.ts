// What the receipts read of a sale and how they word it.
import { formatMoney, formatNumber } from "../db/format";
import { readStoredNumber, type FieldValue } from "../db/numbers";
import type { TableRow } from "./table";

// A sale as the receipts read it; further fields of the record are ignored.
export interface ReceiptSale {
  reference?: FieldValue;
  date?: FieldValue;
  subtotal?: FieldValue;
  discount?: FieldValue;
  total?: FieldValue;
  paid?: FieldValue;
  payment_method?: FieldValue;
}

export interface ReceiptLine {
  product_name?: FieldValue;
  quantity?: FieldValue;
  sale_unit?: FieldValue;
  unit_price?: FieldValue;
  total?: FieldValue;
}

export interface ReceiptCustomer {
  name?: FieldValue;
}

export function fieldText(value: FieldValue): string {
  return value === undefined || value === null ? "" : String(value);
}

export function customerName(customer: ReceiptCustomer | null | undefined): string {
  return fieldText(customer?.name) || "Client comptoir";
}

export function paymentMethod(sale: ReceiptSale): string {
  return fieldText(sale.payment_method) || "—";
}

export function isPartlyPaid(sale: ReceiptSale): boolean {
  return readStoredNumber(sale.total) > readStoredNumber(sale.paid);
}

export function remainingAmount(sale: ReceiptSale): number {
  return readStoredNumber(sale.total) - readStoredNumber(sale.paid);
}

export const invoiceColumns = ["Désignation", "Prix unitaire", "Qté", "Total"];
export const invoiceColumnAlign = { 1: "right", 2: "center", 3: "right" } as const;

export function invoiceRow(line: ReceiptLine): string[] {
  return [
    fieldText(line.product_name),
    formatMoney(line.unit_price),
    `${formatNumber(line.quantity)} ${fieldText(line.sale_unit)}`.trim(),
    formatMoney(line.total),
  ];
}

// The sale's total after any discount: the line totals may add up to more.
export function invoiceFoot(sale: ReceiptSale): TableRow {
  return [
    { content: "TOTAL", colSpan: 3, styles: { halign: "right", fontStyle: "bold" } },
    { content: formatMoney(sale.total), styles: { halign: "right", fontStyle: "bold" } },
  ];
}

// Under the name on the ticket: two spaces stand before "x" when the unit is empty.
export function ticketQuantityText(line: ReceiptLine): string {
  return `${formatNumber(line.quantity)} ${fieldText(line.sale_unit)} x ${formatMoney(line.unit_price)}`;
}

export interface AmountLine {
  label: string;
  amount: string;
  bold: boolean;
}

export function ticketAmountLines(sale: ReceiptSale): AmountLine[] {
  const subtotal = readStoredNumber(sale.subtotal) === 0 ? sale.total : sale.subtotal;
  const lines: AmountLine[] = [{ label: "Sous-total", amount: formatMoney(subtotal), bold: false }];
  const discount = readStoredNumber(sale.discount);
  if (discount > 0) lines.push({ label: "Remise", amount: formatMoney(-discount), bold: false });
  lines.push({ label: "TOTAL", amount: formatMoney(sale.total), bold: true });
  lines.push({ label: "Payé", amount: formatMoney(sale.paid), bold: false });
  if (isPartlyPaid(sale)) lines.push({ label: "RESTE", amount: formatMoney(remainingAmount(sale)), bold: true });
  return lines;
}
