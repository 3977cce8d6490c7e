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

// Digits grouped by threes with white space (plain, no-break or narrow
// no-break) between the groups, then one comma or point and the decimals.
const spaceGroupedPattern = /^\d{1,3}(?:\s\d{3})+(?:[.,]\d+)?$/;
// Digits grouped by threes with a point between the groups, then a comma
// and the decimals: "1.234,50", "28.800".
const pointGroupedPattern = /^[1-9]\d{0,2}(?:\.\d{3})+(?:,\d+)?$/;

// A point between groups of three is the thousands point the app prints: in
// an amount always ("3.500" is 3500), in a quantity only where it cannot be
// the decimal point ("1.234,5", "1.500.000"), so "0.125" stays 0,125 as the
// export writes it.
function isThousandsPoint(unsigned: string, kind: ImportedNumberKind): boolean {
  if (!pointGroupedPattern.test(unsigned)) return false;
  return kind === "amount" || unsigned.includes(",") || unsigned.indexOf(".") !== unsigned.lastIndexOf(".");
}

// A cell of an imported file in a number column, read as the app writes
// numbers and as a French-speaking pharmacy types them: a comma is the
// decimal mark, white space groups thousands, an amount may carry " Ar".
// Null when the cell cannot be read whole: never a 0 in its place. An amount
// is kept to the cent: Ariary carry no thousandths, and a stored "1.125"
// would come back from the catalogue's export as 1125.
export function readImportedNumber(value: unknown, kind: ImportedNumberKind): number | null {
  const n = importedNumber(value, kind);
  if (n === null) return null;
  return kind === "amount" ? roundMoney(n) : n;
}

function importedNumber(value: unknown, kind: ImportedNumberKind): number | null {
  if (typeof value === "number") return Number.isFinite(value) ? value + 0 : null;
  if (typeof value !== "string") return null;
  let text = value.trim();
  if (kind === "amount") text = text.replace(/\s*Ar$/i, "");
  const sign = /^[+-]/.test(text) ? text[0] : "";
  let unsigned = text.slice(sign.length);
  if (/\s/.test(unsigned)) {
    if (!spaceGroupedPattern.test(unsigned)) return null;
    unsigned = unsigned.replace(/\s/g, "");
  }
  if (isThousandsPoint(unsigned, kind)) unsigned = unsigned.replaceAll(".", "");
  const decimal = unsigned.replace(",", ".");
  if (!isDecimalText(decimal)) return null;
  const n = Number(`${sign}${decimal}`);
  // An overflowing exponent would reach the database as null; no "-0".
  if (!Number.isFinite(n)) return null;
  return n + 0;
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
