// What the payment fields make of the cart: totals, the amount received, the
// method's effect on that field, and the receipt kind.
import { parseNumber } from "../db/errors";
import type { CartLine } from "./cart";

export const creditMethod = "Crédit (dette)";
export const paymentMethods = ["Espèces", "Mobile Money", "Carte", "Virement", creditMethod] as const;

export const pdfModes = [
  { value: "A4", label: "Facture A4" },
  { value: "Thermique58", label: "Petit ticket thermique 58 mm" },
  { value: "Thermique80", label: "Ticket thermique 80 mm" },
] as const;

export interface SaleTotals {
  subtotal: number;
  discount: number;
  totalDue: number;
  isCredit: boolean;
  amountReceived: number;
}

export interface PaymentFields {
  discountInput: string | number;
  receivedInput: string;
  paymentMethod: string;
}

export function saleTotals(cart: readonly CartLine[], fields: PaymentFields): SaleTotals {
  const subtotal = cart.reduce((sum, line) => sum + line.qty * line.formatPrice, 0);
  const discount = parseNumber(fields.discountInput);
  const totalDue = Math.max(0, subtotal - discount);
  const isCredit = fields.paymentMethod === creditMethod;
  // An empty field means paid in full, except on credit.
  const emptyReceived = isCredit ? 0 : totalDue;
  const amountReceived = fields.receivedInput === "" ? emptyReceived : parseNumber(fields.receivedInput);
  return { subtotal, discount, totalDue, isCredit, amountReceived };
}

// The amount field after a change of method: credit starts from a nil
// deposit, and leaving credit drops that untouched "0".
export function receivedAfterMethodChange(method: string, receivedInput: string): string {
  if (method === creditMethod) return "0";
  return receivedInput === "0" ? "" : receivedInput;
}

// Older databases hold "Thermique" alone, with the width in its own setting.
export function initialPdfMode(settings: Readonly<Record<string, string>> | undefined): string {
  const mode = settings?.invoice_pdf_mode ?? "";
  if (mode === "Thermique") return `Thermique${settings?.thermal_paper_width || "80"}`;
  return mode || "A4";
}

export function isThermalMode(pdfMode: string): boolean {
  return pdfMode.startsWith("Thermique");
}

export function ticketWidth(pdfMode: string): number {
  const width = Number(pdfMode.slice("Thermique".length));
  return Number.isFinite(width) && width !== 0 ? width : 80;
}
