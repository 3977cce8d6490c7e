// A quantity as the plain number: shortest round-trip form, point decimal, no grouping.
import { readStoredNumber, type FieldValue } from "../db/numbers";

export function plainNumber(value: FieldValue): string {
  return String(readStoredNumber(value));
}
