// The thermal ticket's paper: its width, the sizes that follow from it, and a
// page length fixed before anything is drawn.
import { readStoredNumber } from "../db/numbers";
import { fieldText, isPartlyPaid, type ReceiptLine, type ReceiptSale } from "./receiptData";
import { settingText, type DocumentSettings } from "./settingsText";

export type TicketWidth = 58 | 80;
export type TicketWidthInput = number | string | null | undefined;

export interface TicketMetrics {
  width: TicketWidth;
  margin: number;
  textWidth: number;
  nameSize: number;
  bodySize: number;
  footerSize: number;
  // Characters of a product name counted as one line of the page length.
  nameDivisor: number;
}

export function ticketWidth(width: TicketWidthInput, settings: DocumentSettings | undefined): TicketWidth {
  const given = width === undefined || width === null || width === "" || width === 0 ? undefined : width;
  const chosen = given ?? (settingText(settings, "thermal_paper_width") || 80);
  return readStoredNumber(chosen) === 58 ? 58 : 80;
}

export function ticketMetrics(width: TicketWidth): TicketMetrics {
  if (width === 58) return { width, margin: 3, textWidth: 52, nameSize: 10, bodySize: 6.5, footerSize: 6.5, nameDivisor: 25 };
  return { width, margin: 4, textWidth: 72, nameSize: 12, bodySize: 7.5, footerSize: 7, nameDivisor: 38 };
}

// The least paper a ticket takes, estimated from its lines; the printed
// lines themselves may ask for more (see the ticket's plan).
export function ticketLength(sale: ReceiptSale, lines: readonly ReceiptLine[], nameDivisor: number): number {
  const nameLines = lines.reduce(
    (sum, line) => sum + Math.max(1, Math.ceil(Array.from(fieldText(line.product_name)).length / nameDivisor)),
    0,
  );
  const remainder = isPartlyPaid(sale) ? 8 : 0;
  return Math.max(115, 76 + 6 * nameLines + 8 * lines.length + remainder);
}

// On when the setting is absent; otherwise only for a number other than 0.
export function showsLegalLine(settings: DocumentSettings | undefined): boolean {
  const value = settings?.receipt_show_legal;
  if (value === undefined || value === null) return true;
  const n = readStoredNumber(value);
  return n !== 0 && !Number.isNaN(n);
}

// "NIF: …" and "STAT: …", those set; printed on one line joined by two spaces
// when they fit.
export function legalParts(settings: DocumentSettings | undefined): string[] {
  const nif = settingText(settings, "nif");
  const stat = settingText(settings, "stat");
  return [nif && `NIF: ${nif}`, stat && `STAT: ${stat}`].filter(Boolean);
}
