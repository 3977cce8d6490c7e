// An amount typed in a form, read as the app prints money and as the imports
// read their amount columns: "3.900" is 3 900, "1.250,50" is 1 250,5, "12,5"
// and "12.5" stay 12,5, a trailing " Ar" is allowed. A quantity typed in a
// form keeps readTypedNumber, where "1.500" may be 1,5.

import { roundMoney } from "./money";
import { readImportedCell, readImportedNumber, type TypedNumber, type TypedNumberOptions } from "./numbers";

// "beyondCents": the text holds a digit past the cent ("0,505"), which the
// import's reader rounds away (`value`, 0,51); a form refuses it instead.
export type TypedAmount = TypedNumber | { state: "beyondCents"; value: number };

// The import's reader also takes an exponent ("1e3"): a form takes digits,
// white space, points and commas only, as a person types money.
const moneyCharacters = /^[+-]?[\d\s.,]+(?:\s*Ar)?$/i;

export function readTypedAmount(text: string, options: TypedNumberOptions = {}): TypedAmount {
  const trimmed = text.trim();
  if (trimmed === "") return { state: "empty" };
  if (!moneyCharacters.test(trimmed)) return { state: "unreadable" };
  if (/^[+-]/.test(trimmed) && options.allowNegative !== true) return { state: "unreadable" };
  const value = readImportedNumber(trimmed, "amount");
  if (value !== null) return keepsEveryDigit(trimmed, value) ? { state: "value", value } : { state: "beyondCents", value };
  // The import refuses "0,505" as thousandths of an Ariary: typed, it is a
  // digit past the cent, which the field names as such.
  const read = readImportedCell(trimmed, "amount");
  return read.state === "value" ? { state: "beyondCents", value: roundMoney(read.value) } : { state: "unreadable" };
}

// The digits between the first and the last that is not 0.
function significantDigits(digits: string): string {
  return digits.replace(/^0+/, "").replace(/0+$/, "");
}

// Read to the cent, the value keeps every digit typed exactly when its cents
// show the same significant digits: a rounded value has fewer.
function keepsEveryDigit(text: string, value: number): boolean {
  const cents = String(Math.round(Math.abs(value) * 100));
  return significantDigits(text.replace(/\D/g, "")) === significantDigits(cents);
}
