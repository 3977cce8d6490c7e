import type { KeyboardEvent } from "react";
import { Field } from "./Field";
import { readNumberField, type NumberRules } from "./numberRules";
import { useFieldMessage } from "./useFieldMessage";

export { readNumberField, type NumberFieldReading, type NumberRules } from "./numberRules";

export interface NumberFieldProps extends NumberRules {
  label: string;
  // The typed text, kept as typed; the form reads it with readNumberField.
  value: string;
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
  const reading = readNumberField(label, value, rules);
  const breach = outOfBounds ?? "";
  const field = useFieldMessage(reading.ok ? breach : reading.message, reading.ok && breach !== "");

  return (
    <Field label={label} required={rules.required} hint={hint}>
      <input
        {...field.inputProps}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        name={name}
        placeholder={placeholder}
        value={value}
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
