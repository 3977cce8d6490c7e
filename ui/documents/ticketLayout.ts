// The thermal ticket's paper: its width and the sizes that follow from it.
import { readStoredNumber } from "../db/numbers";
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
}

export function ticketWidth(width: TicketWidthInput, settings: DocumentSettings | undefined): TicketWidth {
  const given = width === undefined || width === null || width === "" || width === 0 ? undefined : width;
  const chosen = given ?? (settingText(settings, "thermal_paper_width") || 80);
  return readStoredNumber(chosen) === 58 ? 58 : 80;
}

export function ticketMetrics(width: TicketWidth): TicketMetrics {
  if (width === 58) return { width, margin: 3, textWidth: 52, nameSize: 10, bodySize: 6.5, footerSize: 6.5 };
  return { width, margin: 4, textWidth: 72, nameSize: 12, bodySize: 7.5, footerSize: 7 };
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
