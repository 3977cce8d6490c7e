// How a record's values show in a form's inputs.
import type { FieldValue } from "../db/numbers";

export function inputText(value: FieldValue): string {
  return value === undefined || value === null ? "" : String(value);
}

export function isTicked(value: FieldValue): boolean {
  return Number(value) === 1;
}

export function kindSign(fieldType: FieldValue): string {
  return fieldType === "earning" ? "+" : "−";
}
