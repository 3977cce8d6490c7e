// The one way a modal form ties its inputs to its record: each input shows the
// record's value as text and hands back a whole new record, so a form holds no
// copy of its own that could drift from what is saved.
import type { FieldValue } from "../../db/numbers";
import { inputText, isTicked, numberText } from "./fieldText";

interface ValueEvent {
  target: { value: string };
}

interface CheckEvent {
  target: { checked: boolean };
}

export interface FieldBinding<K extends string> {
  // A plain input, select or textarea.
  input: (key: K) => { value: string; onChange: (event: ValueEvent) => void };
  // TextField and NumberField, which hand back their text.
  text: (key: K) => { value: string; onChange: (text: string) => void };
  number: (key: K) => { value: string; onChange: (text: string) => void };
  // A check box, stored as 0 or 1.
  tick: (key: K) => { checked: boolean; onChange: (event: CheckEvent) => void };
}

// The keys of a record that hold a single value, the only ones an input can show.
export type FieldKey<R> = { [P in keyof R]-?: R[P] extends FieldValue ? P : never }[keyof R] & string;

function single(value: unknown): FieldValue {
  if (value === undefined || value === null) return value;
  if (typeof value === "string" || typeof value === "number" || typeof value === "boolean") return value;
  return String(value);
}

export function bindFields<R extends object>(record: R, onChange: (next: R) => void): FieldBinding<FieldKey<R>> {
  const set = (key: FieldKey<R>, value: string | number) => onChange({ ...record, [key]: value });
  const valueOf = (key: FieldKey<R>) => single(record[key]);
  return {
    input: (key) => ({ value: inputText(valueOf(key)), onChange: (event) => set(key, event.target.value) }),
    text: (key) => ({ value: inputText(valueOf(key)), onChange: (text) => set(key, text) }),
    number: (key) => ({ value: numberText(valueOf(key)), onChange: (text) => set(key, text) }),
    tick: (key) => ({ checked: isTicked(valueOf(key)), onChange: (event) => set(key, event.target.checked ? 1 : 0) }),
  };
}
