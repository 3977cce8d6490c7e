// What the payment fields make of the cart: totals, the amount received, the
// method's effect on that field, and the receipt kind.
import { roundMoney } from "../db/money";
import { readFieldText, readNumberField, type NumberRules } from "../shell/controls/numberRules";
import { lineTotal, type CartLine } from "./cart";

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
  discountInput: string;
  receivedInput: string;
  paymentMethod: string;
}

export const discountLabel = "Remise (Ar)";

export function receivedLabel(isCredit: boolean): string {
  return isCredit ? "Acompte reçu (Ar)" : "Montant reçu (Ar)";
}

// A minus sign is read, so that the field can say "au moins 0" of it.
export function discountRules(subtotal: number): NumberRules {
  return { min: 0, max: subtotal, step: 0.01, allowNegative: true, amount: true };
}

export const receivedRules: NumberRules = { min: 0, step: 0.01, allowNegative: true, amount: true };

// Shown to the cent while typed, even past it (the field refuses that).
function typedAmount(text: string): number | null {
  const typed = readFieldText(text, receivedRules);
  return typed.state === "value" || typed.state === "beyondCents" ? roundMoney(typed.value) : null;
}

export function cartSubtotal(cart: readonly CartLine[]): number {
  return roundMoney(cart.reduce((sum, line) => sum + lineTotal(line), 0));
}

// The figures shown while the fields are typed. The discount is held between
// 0 and the subtotal; an unreadable amount received counts as nothing paid
// (the field itself refuses the checkout).
export function saleTotals(cart: readonly CartLine[], fields: PaymentFields): SaleTotals {
  const subtotal = cartSubtotal(cart);
  const discount = Math.min(Math.max(typedAmount(fields.discountInput) ?? 0, 0), subtotal);
  const totalDue = roundMoney(subtotal - discount);
  const isCredit = fields.paymentMethod === creditMethod;
  const amountReceived = amountReceivedOf(fields.receivedInput, isCredit, totalDue);
  return { subtotal, discount, totalDue, isCredit, amountReceived };
}

// An empty field means paid in full, except on credit.
function amountReceivedOf(receivedInput: string, isCredit: boolean, totalDue: number): number {
  if (readFieldText(receivedInput, receivedRules).state === "empty") return isCredit ? 0 : totalDue;
  return typedAmount(receivedInput) ?? 0;
}

// The two amount fields read as the checkout reads them; the first field's
// refusal, if any, in the field's own words.
export function paymentFieldsRefusal(fields: PaymentFields, subtotal: number): string | null {
  const checks = [
    readNumberField(discountLabel, fields.discountInput, discountRules(subtotal)),
    readNumberField(receivedLabel(fields.paymentMethod === creditMethod), fields.receivedInput, receivedRules),
  ];
  for (const reading of checks) if (!reading.ok) return reading.message;
  return null;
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
