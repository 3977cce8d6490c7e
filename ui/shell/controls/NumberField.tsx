import { useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { Field } from "./Field";
import { readNumberField, type NumberRules } from "./numberRules";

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
// empty value. The rule breach is set as the input's custom validity, so the
// browser itself refuses to submit the form while the text is wrong; the
// message shows beside the field once it is left or the submit is refused,
// and hides while the person types again.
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
  const input = useRef<HTMLInputElement>(null);
  const [judged, setJudged] = useState(false);
  const messageId = useId();
  const reading = readNumberField(label, value, rules);
  const message = reading.ok ? "" : reading.message;
  const showing = judged && message !== "";

  useLayoutEffect(() => {
    input.current?.setCustomValidity(message);
  }, [message]);

  return (
    <Field label={label} required={rules.required} hint={hint}>
      <input
        ref={input}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        name={name}
        placeholder={placeholder}
        value={value}
        disabled={disabled}
        autoFocus={autoFocus}
        aria-invalid={showing}
        aria-describedby={showing ? messageId : undefined}
        onChange={(event) => {
          setJudged(false);
          onChange(event.target.value);
        }}
        onBlur={() => {
          setJudged(true);
          onBlur?.();
        }}
        onKeyDown={onKeyDown}
        onInvalid={() => setJudged(true)}
      />
      {showing && (
        <small id={messageId} className="field-error" role="alert">
          {message}
        </small>
      )}
    </Field>
  );
}
