// The import format: the headers the templates carry, how a header is
// matched, and how an expiry cell becomes the stored date text.

import { importRow, type ImportRow, type ImportValue } from "./importRow";
import { isoDay, isRealDay, localIsoDate } from "../db/format";
import { normalizeHeader } from "../db/medicineColumns";

// Both templates are written from this list: the headers, then the sample
// medicine. The blank prices are the ones the import derives.
export const importTemplateRow: ReadonlyArray<readonly [string, string | number]> = [
  ["Code", "MED-001"],
  ["Nom", "Paracétamol 500 mg"],
  ["Nom générique", "Paracétamol"],
  ["Catégorie", "Antalgique"],
  ["Forme", "Comprimé"],
  ["Dosage", "500 mg"],
  ["Code-barres", ""],
  ["Conditionnement achat", "Boîte"],
  ["Sous-conditionnement", "Plaquette"],
  ["Unité détail", "Comprimé"],
  ["Sous-conditionnements par achat", 10],
  ["Détails par sous-conditionnement", 10],
  ["Prix achat", 8000],
  ["Prix détail", 200],
  ["Prix sous-conditionnement", ""],
  ["Prix conditionnement", ""],
  ["Stock conditionnements", 4.5],
  ["Stock minimum", 100],
  ["Lot", "LOT-001"],
  ["Date péremption", "2027-12-31"],
  ["Ordonnance obligatoire", "Non"],
];

export function normalizeHeaders(row: ImportRow): ImportRow {
  return importRow([...row].map(([header, value]) => [normalizeHeader(header), value] as const));
}

const lastSerialDay = 2958465;
const msPerDay = 86_400_000;

// Day 1 is 1 January 1900 and day 60 the 29 February that 1900 never had.
function serialDay(serial: number): string {
  const day = Math.floor(serial);
  if (day === 60) return "1900-02-29";
  if (day === 0) return "1900-01-00";
  const sinceEpoch = day < 60 ? day : day - 1;
  const date = new Date(Date.UTC(1899, 11, 31) + sinceEpoch * msPerDay);
  return isoDay(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
}

// The text stored as `expiry_date`: spreadsheet dates and serials as
// year-month-day, "31/12/2027" turned round, any other text kept as written.
export function parseImportDate(value: ImportValue | undefined): string {
  if (value === undefined || value === "" || value === 0 || value === false) return "";
  if (value instanceof Date) return localIsoDate(value);
  if (typeof value === "number" && value > 0 && value <= lastSerialDay) return serialDay(value);
  const text = String(value).trim();
  const dayFirst = /^(\d{2})[/-](\d{2})[/-](\d{4})$/.exec(text);
  if (dayFirst) return `${dayFirst[3]}-${dayFirst[2]}-${dayFirst[1]}`;
  return text;
}

// Whether a stored expiry is a real calendar day written year-month-day, as
// the expiry watch and the lists read it.
export function isCalendarDay(text: string): boolean {
  const found = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!found) return false;
  const [year, month, day] = found.slice(1).map(Number);
  return isRealDay(year, month, day);
}
