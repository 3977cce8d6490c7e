// Every reading of a number, one per purpose: a stored value (what a database
// row or a setting holds), an imported cell (of a file the person brings),
// and a typed text (what the person types in a form). The same text may read
// differently by purpose: "1.000" stored is 1, imported as an amount is 1000,
// and typed is refused, since it may be the thousands point the interface
// prints.

import { roundMoney } from "./money";

export type FieldValue = string | number | boolean | null | undefined;

// An optional sign, digits with at most one point, an optional exponent.
function isDecimalText(text: string): boolean {
  return /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text);
}

// A stored value. Empty-ish values count as 0, true as 1; a text must be a
// plain decimal (no comma, no inner space), otherwise it reads as NaN, which
// the formatters show as such.
export function readStoredNumber(value: FieldValue): number {
  if (value === undefined || value === null || value === false || value === "") return 0;
  if (value === true) return 1;
  // A negative zero is still zero: it must not show as "-0".
  if (typeof value === "number") return Number.isNaN(value) || value === 0 ? 0 : value;
  const text = value.trim();
  if (text === "") return 0;
  if (!isDecimalText(text)) return Number.NaN;
  const n = Number(text);
  return n === 0 ? 0 : n;
}

// A stored amount or quantity: a value that is not a number counts as 0.
export function readStoredAmount(value: FieldValue): number {
  const n = readStoredNumber(value);
  return Number.isNaN(n) ? 0 : n;
}

// A stored value that is absent, empty, 0 or NaN takes `fallback`; a text
// that reads as 0 (such as "0") stays 0.
export function readStoredNumberOr(value: FieldValue, fallback: number): number {
  if (value === undefined || value === null || value === false || value === "" || value === 0) return fallback;
  if (typeof value === "number" && Number.isNaN(value)) return fallback;
  return readStoredNumber(value);
}

// What a number column of an imported file holds: an amount (Ariary, which
// carry no thousandths) or a quantity (stock, packaging).
export type ImportedNumberKind = "amount" | "quantity";

// How an imported cell reads. A quantity with one mark before exactly three
// digits ("2.900", "12,125") reads two ways, the mark being the decimal one
// or a thousands separator: what the medicine counts settles it, or the row
// is refused.
export type ImportedReading =
  | { state: "value"; value: number }
  | { state: "unreadable" }
  | { state: "twoWays"; mark: "." | ","; decimal: number; thousands: number };

// Digits grouped by threes with white space (plain, no-break or narrow
// no-break) between the groups, then one comma or point and the decimals.
const spaceGroupedPattern = /^\d{1,3}(?:\s\d{3})+(?:[.,]\d+)?$/;
// One mark before exactly three digits, after 1 to 3 digits that could lead
// a grouped number: "3.500", "1,250".
const oneGroupPattern = /^([1-9]\d{0,2})([.,])(\d{3})$/;

function groupedBy(mark: string, decimalMark?: string): RegExp {
  const m = `\\${mark}`;
  const decimals = decimalMark === undefined ? "" : `\\${decimalMark}\\d+`;
  return new RegExp(`^[1-9]\\d{0,2}(?:${m}\\d{3})+${decimals}$`);
}

const signedValue = (sign: string, text: string): ImportedReading => {
  if (!isDecimalText(text)) return { state: "unreadable" };
  const n = Number(`${sign}${text}`);
  // An overflowing exponent would reach the database as null; no "-0".
  return Number.isFinite(n) ? { state: "value", value: n + 0 } : { state: "unreadable" };
};

// The marks of a text without white space: both marks make the last one the
// decimal mark and the other the thousands separator ("1.234,50",
// "1,234.50"); one mark met more than once groups thousands ("1.500.000");
// one mark once before exactly three digits reads two ways; any other
// single mark is the decimal one ("12,5", "0.125", "1234.567").
function readMarks(sign: string, unsigned: string): ImportedReading {
  const points = unsigned.split(".").length - 1;
  const commas = unsigned.split(",").length - 1;
  if (points > 0 && commas > 0) {
    const decimalMark = unsigned.lastIndexOf(".") > unsigned.lastIndexOf(",") ? "." : ",";
    const groupMark = decimalMark === "." ? "," : ".";
    if (!groupedBy(groupMark, decimalMark).test(unsigned)) return { state: "unreadable" };
    return signedValue(sign, unsigned.replaceAll(groupMark, "").replace(decimalMark, "."));
  }
  const mark = points > 0 ? "." : ",";
  const count = points + commas;
  if (count > 1) return groupedBy(mark).test(unsigned) ? signedValue(sign, unsigned.replaceAll(mark, "")) : { state: "unreadable" };
  const found = oneGroupPattern.exec(unsigned);
  if (found !== null) {
    const [, whole, foundMark, part] = found;
    const decimal = signedValue(sign, `${whole}.${part}`);
    const thousands = signedValue(sign, `${whole}${part}`);
    if (decimal.state !== "value" || thousands.state !== "value") return { state: "unreadable" };
    return { state: "twoWays", mark: foundMark === "." ? "." : ",", decimal: decimal.value, thousands: thousands.value };
  }
  return signedValue(sign, unsigned.replace(",", "."));
}

// A cell of an imported file in a number column, read as the app writes
// numbers and as a French-speaking pharmacy types them: a comma is the
// decimal mark, white space groups thousands, an amount may carry " Ar".
// Never a 0 in place of a cell that cannot be read.
export function readImportedCell(value: unknown, kind: ImportedNumberKind): ImportedReading {
  if (typeof value === "number") return Number.isFinite(value) ? { state: "value", value: value + 0 } : { state: "unreadable" };
  if (typeof value !== "string") return { state: "unreadable" };
  let text = value.trim();
  if (kind === "amount") text = text.replace(/\s*Ar$/i, "");
  const sign = /^[+-]/.test(text) ? text[0] : "";
  const unsigned = text.slice(sign.length);
  if (/\s/.test(unsigned)) {
    if (!spaceGroupedPattern.test(unsigned)) return { state: "unreadable" };
    return signedValue(sign, unsigned.replace(/\s/g, "").replace(",", "."));
  }
  return readMarks(sign, unsigned);
}

// "0,125" or "1234.567": one mark before three digits that cannot group
// thousands.
function thousandthsOfAriary(value: unknown): boolean {
  return typeof value === "string" && /^[+-]?\d+[.,]\d{3}$/.test(value.trim().replace(/\s*Ar$/i, ""));
}

// An amount cell: a mark before exactly three digits is the thousands
// separator, whichever mark ("3.500" and "3,500" are 3 500); where it cannot
// be ("0,125", "1234.567") the cell is refused, since Ariary carry no
// thousandths. Kept to the cent: a stored "1.125" would come back from the
// catalogue's export as 1125. A quantity that reads two ways is null here:
// only the medicine it counts can settle it. Null when the cell cannot be
// read whole.
export function readImportedNumber(value: unknown, kind: ImportedNumberKind): number | null {
  const read = readImportedCell(value, kind);
  if (read.state === "unreadable") return null;
  if (kind === "quantity") return read.state === "value" ? read.value : null;
  if (read.state === "twoWays") return read.thousands;
  return thousandthsOfAriary(value) ? null : roundMoney(read.value);
}

export type TypedNumber = { state: "empty" } | { state: "unreadable" } | { state: "value"; value: number };

export interface TypedNumberOptions {
  allowNegative?: boolean;
}

// Digits grouped by threes with a space (plain, no-break or narrow no-break)
// between the groups, then one comma or point and the decimals.
const typedNumberPattern = /^(\d{1,3}(?:[ \u00a0\u202f]\d{3})+|\d*)(?:[.,](\d+))?$/;

// A typed text, read the French way and strictly: anything
// but a plain or grouped number is "unreadable", never 0. A point is a decimal
// mark, except where it could be the thousands point the interface itself
// prints ("1.000", "262.680"): that text is refused rather than guessed.
export function readTypedNumber(text: string, options: TypedNumberOptions = {}): TypedNumber {
  const trimmed = text.trim();
  if (trimmed === "") return { state: "empty" };
  const signed = trimmed.startsWith("-") || trimmed.startsWith("+");
  if (signed && options.allowNegative !== true) return { state: "unreadable" };
  const negative = trimmed.startsWith("-");
  const unsigned = signed ? trimmed.slice(1) : trimmed;
  const match = typedNumberPattern.exec(unsigned);
  if (match === null) return { state: "unreadable" };
  const [, whole, decimals] = match;
  if (whole === "" && decimals === undefined) return { state: "unreadable" };
  if (looksLikeThousandsPoint(unsigned)) return { state: "unreadable" };
  const magnitude = Number(`${whole.replace(/\D/g, "") || "0"}.${decimals ?? "0"}`);
  if (!Number.isFinite(magnitude)) return { state: "unreadable" };
  // No "-0": a negative zero would show as such.
  const value = negative && magnitude !== 0 ? -magnitude : magnitude;
  return { state: "value", value };
}

function looksLikeThousandsPoint(unsigned: string): boolean {
  return /^[1-9]\d{0,2}\.\d{3}$/.test(unsigned);
}

// A stored number as a form field shows it for editing: what the person would
// type ("12,5", "440"), read back by readTypedNumber to the same value
// within six decimals. Empty stays empty.
const typedFormat = new Intl.NumberFormat("fr-FR", { maximumFractionDigits: 6, useGrouping: false });

export function typedText(value: FieldValue): string {
  if (value === undefined || value === null || value === "") return "";
  const n = readStoredNumber(value);
  return Number.isFinite(n) ? typedFormat.format(n) : String(value);
}
