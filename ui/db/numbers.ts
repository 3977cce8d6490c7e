// Every reading of a number, one per purpose: a stored value (what a database
// row or a setting holds), an imported text (a cell of a file the person
// brings), and a typed text (what the person types in a form). The same text
// may read differently by purpose: "1.000" stored is 1, imported is 1, and
// typed is refused, since it may be the thousands point the interface prints.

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

// An imported text, French style: white space dropped, the first comma read
// as the decimal point; anything else reads as 0.
export function readImportedNumber(value: unknown): number {
  if (value === undefined || value === null) return 0;
  const text = String(value).replace(/\s/g, "").replace(",", ".");
  if (text === "" || !isDecimalText(text)) return 0;
  const n = Number(text);
  // An overflowing exponent would reach the database as null.
  if (!Number.isFinite(n) || Object.is(n, -0)) return 0;
  return n;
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
