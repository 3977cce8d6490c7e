import type { KeyboardEvent } from "react";
import { Field } from "./Field";
import { typedText } from "../../db/numbers";
import { readNumberField, type NumberRules } from "./numberRules";
import { useFieldMessage } from "./useFieldMessage";

export { readNumberField, type NumberFieldReading, type NumberRules } from "./numberRules";

export interface NumberFieldProps extends NumberRules {
  label: string;
  // The typed text, kept as typed; the form reads it with readNumberField.
  // A number is the value the form was loaded with, left alone: it shows as
  // the person would type it and is kept as it is, since the field's rules
  // judge only what is typed (a stored price with cents stays saveable).
  value: string | number;
  onChange: (text: string) => void;
  hint?: string;
  placeholder?: string;
  name?: string;
  disabled?: boolean;
  autoFocus?: boolean;
  // A bound the page itself judges (such as the stock left), broken by the
  // value as typed: the field is marked and says so at once, in these words.
  outOfBounds?: string | null;
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
}

// A text input, not type="number": that one turns "5 000" or "12,5" into an
// empty value.
export function NumberField({
  label,
  value,
  onChange,
  hint,
  placeholder,
  name,
  disabled,
  autoFocus,
  outOfBounds,
  onKeyDown,
  ...rules
}: NumberFieldProps) {
  const reading = typeof value === "number" ? null : readNumberField(label, value, rules);
  const refusal = reading === null || reading.ok ? "" : reading.message;
  const breach = outOfBounds ?? "";
  const field = useFieldMessage(refusal === "" ? breach : refusal, refusal === "" && breach !== "");

  return (
    <Field label={label} required={rules.required} hint={hint}>
      <input
        {...field.inputProps}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        name={name}
        placeholder={placeholder}
        value={typeof value === "number" ? typedText(value) : value}
        disabled={disabled}
        autoFocus={autoFocus}
        onChange={(event) => {
          field.typing();
          onChange(event.target.value);
        }}
        onBlur={field.left}
        onKeyDown={(event) => {
          // Enter judges the field as leaving it does.
          if (event.key === "Enter") field.left();
          onKeyDown?.(event);
        }}
      />
      {field.note}
    </Field>
  );
}
