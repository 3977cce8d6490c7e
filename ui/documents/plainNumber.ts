// A quantity as the plain number: shortest round-trip form, point decimal, no grouping.
import { readNumber, type FieldValue } from "../db/numbers";

export function plainNumber(value: FieldValue): string {
  return String(readNumber(value));
}
