// A text the record cannot do without (a code, a name): stored trimmed, and
// refused when nothing but spaces is left.

export type TextFieldReading = { ok: true; value: string } | { ok: false; message: string };

export function readRequiredText(label: string, text: string): TextFieldReading {
  const value = text.trim();
  return value === "" ? { ok: false, message: `${label} : valeur obligatoire` } : { ok: true, value };
}
