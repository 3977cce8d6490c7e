// How stored values and form texts are read as numbers by the formatters and
// the unit model: a database row holds numbers, a form holds texts.

export type FieldValue = string | number | boolean | null | undefined;

// An optional sign, digits with at most one point, an optional exponent.
export function isDecimalText(text: string): boolean {
  return /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text);
}

// Empty-ish values count as 0, true as 1; a text must be a plain decimal
// (no comma, no inner space), otherwise it reads as NaN.
export function readNumber(value: FieldValue): number {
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

// A field that is absent, empty, 0 or NaN takes `fallback`; a text that reads
// as 0 (such as "0") stays 0.
export function readWithFallback(value: FieldValue, fallback: number): number {
  if (value === undefined || value === null || value === false || value === "" || value === 0) return fallback;
  if (typeof value === "number" && Number.isNaN(value)) return fallback;
  return readNumber(value);
}
