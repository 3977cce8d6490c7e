import type { InputHTMLAttributes } from "react";
import { Field } from "./Field";
import { readRequiredText } from "./textRules";
import { useFieldMessage } from "./useFieldMessage";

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
  const reading = readRequiredText(label, value);
  const field = useFieldMessage(reading.ok ? "" : reading.message);

  return (
    <Field label={label} required>
      <input
        {...rest}
        {...field.inputProps}
        type="text"
        required
        value={value}
        onChange={(event) => {
          field.typing();
          onChange(event.target.value);
        }}
        onBlur={field.left}
      />
      {field.note}
    </Field>
  );
}
