// How a record's values show in a form's inputs.
import { typedText, type FieldValue } from "../../db/numbers";

export function inputText(value: FieldValue): string {
  return value === undefined || value === null ? "" : String(value);
}

// A stored number shows as the person would type it ("0,35"); a text already
// typed stays exactly as typed.
export function numberText(value: FieldValue): string {
  return typeof value === "number" ? typedText(value) : inputText(value);
}

export function isTicked(value: FieldValue): boolean {
  return Number(value) === 1;
}
