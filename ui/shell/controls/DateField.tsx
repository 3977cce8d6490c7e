import { useRef, useState } from "react";
import { Field } from "./Field";
import { dateFieldText, monthFieldText, readDateField } from "./dateRules";
import { useFieldMessage } from "./useFieldMessage";

export { dateFieldText, monthFieldText, readDateField, readTypedDate, readTypedMonth, type TypedDate } from "./dateRules";

export interface DateFieldProps {
  label: string;
  // The stored date, year first ("2027-12-31", or "2026-03" for a month), or empty.
  value: string;
  // Receives the date, year first, each time the typed text is one whole
  // date (or empty, for a field that may stay empty); never a guess.
  onChange: (date: string) => void;
  required?: boolean;
  // A month alone (a payslip's period): "03/2026", stored "2026-03".
  month?: boolean;
  hint?: string;
  name?: string;
  disabled?: boolean;
}

interface Typed {
  text: string;
  // The value the text was typed over: once the value changes from outside
  // (a proposed end date), the field shows the new value instead.
  over: string;
}

// A text input, not type="date": the web view's own date input reads digits
// typed in a row field by field and can land on another date than the one
// typed. The field reads the whole text at once and refuses, beside itself,
// what is not one date.
export function DateField({ label, value, onChange, required = false, month = false, hint, name, disabled }: DateFieldProps) {
  const [typed, setTyped] = useState<Typed | null>(null);
  const typing = typed !== null && typed.over === value ? typed.text : null;
  // What was loaded is judged only for being there: a stored text that is
  // no date stays saveable until it is typed over.
  let refusal = "";
  if (typing !== null) {
    const reading = readDateField(label, typing, required, month);
    if (!reading.ok) refusal = reading.message;
  } else if (required && value.trim() === "") {
    refusal = `${label} : valeur obligatoire`;
  }
  const field = useFieldMessage(refusal);
  // A press that focuses the field selects its whole text, so a date typed
  // into a filled field replaces it; the press's own release must not undo it.
  const selectedOnFocus = useRef(false);

  const change = (text: string) => {
    field.typing();
    const reading = readDateField(label, text, required, month);
    const next = reading.ok ? (reading.value ?? "") : value;
    setTyped({ text, over: next });
    if (next !== value) onChange(next);
  };

  const leave = () => {
    // A date read whole shows as the app writes it, so the person sees
    // which date was understood.
    if (typing !== null && readDateField(label, typing, required, month).ok) setTyped(null);
    field.left();
  };

  return (
    <Field label={label} required={required} hint={hint}>
      <input
        {...field.inputProps}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        placeholder={month ? "mm/aaaa" : "jj/mm/aaaa"}
        name={name}
        disabled={disabled}
        value={typing ?? (month ? monthFieldText(value) : dateFieldText(value))}
        onChange={(event) => change(event.target.value)}
        onFocus={(event) => {
          event.target.select();
          selectedOnFocus.current = true;
        }}
        onMouseUp={(event) => {
          if (selectedOnFocus.current) event.preventDefault();
          selectedOnFocus.current = false;
        }}
        onBlur={leave}
        onKeyDown={(event) => {
          selectedOnFocus.current = false;
          if (event.key === "Enter") leave();
        }}
      />
      {field.note}
    </Field>
  );
}
