import { useId, useLayoutEffect, useRef, useState, type InputHTMLAttributes } from "react";
import { Field } from "./Field";
import { readRequiredText } from "./textRules";

export { readRequiredText, type TextFieldReading } from "./textRules";

export interface TextFieldProps
  extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "required" | "type"> {
  label: string;
  value: string;
  onChange: (text: string) => void;
}

// A required text input that also refuses spaces alone: the browser's own
// rule takes "   " as filled in. The refusal is the input's custom validity,
// so the form is not submitted, and its message shows beside the field as a
// number field's does.
export function TextField({ label, value, onChange, ...rest }: TextFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const [judged, setJudged] = useState(false);
  const messageId = useId();
  const reading = readRequiredText(label, value);
  const message = reading.ok ? "" : reading.message;
  const showing = judged && message !== "";

  useLayoutEffect(() => {
    input.current?.setCustomValidity(message);
  }, [message]);

  return (
    <Field label={label} required>
      <input
        {...rest}
        ref={input}
        type="text"
        required
        value={value}
        aria-invalid={showing}
        aria-describedby={showing ? messageId : undefined}
        onChange={(event) => {
          setJudged(false);
          onChange(event.target.value);
        }}
        onBlur={() => setJudged(true)}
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
