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
  // For a field the page itself settles on leaving it or on Enter.
  onBlur?: () => void;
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
  onBlur,
  onKeyDown,
  ...rules
}: NumberFieldProps) {
  const reading = readNumberField(label, value, rules);
  const field = useFieldMessage(reading.ok ? "" : reading.message);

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
        onBlur={() => {
          field.left();
          onBlur?.();
        }}
        onKeyDown={onKeyDown}
      />
      {field.note}
    </Field>
  );
}
