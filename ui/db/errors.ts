// Helpers around failures and typed numbers, shared by every page.

import { frenchFailure } from "./hostFailures";
import { isDecimalText } from "./numbers";

// The text of a failure for a notice: its message (or itself as text) less
// one leading "Error:" in any letter case, put into French when it is one of
// the host's English failures.
export function errorText(err: unknown): string {
  return frenchFailure(failureText(err).replace(/^error:\s*/i, ""));
}

function failureText(err: unknown): string {
  if (typeof err === "object" && err !== null && "message" in err) {
    const { message } = err;
    if (message !== undefined && message !== null && message !== "") return String(message);
  }
  if (!err) return "";
  return String(err);
}

// A number typed or imported in French style: white space dropped, the first
// comma read as the decimal point; anything else reads as 0.
export function parseNumber(value: unknown): number {
  if (value === undefined || value === null) return 0;
  const text = String(value).replace(/\s/g, "").replace(",", ".");
  if (text === "" || !isDecimalText(text)) return 0;
  const n = Number(text);
  // An overflowing exponent would reach the database as null.
  if (!Number.isFinite(n) || Object.is(n, -0)) return 0;
  return n;
}
