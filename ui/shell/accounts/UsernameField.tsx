import { Field } from "../controls/Field";

export interface UsernameFieldProps {
  value: string;
  onChange: (text: string) => void;
}

// The user name of a login or a recovery; it takes the focus when shown.
export function UsernameField({ value, onChange }: UsernameFieldProps) {
  return (
    <Field label="Nom d’utilisateur" required>
      <input
        type="text"
        value={value}
        required
        autoFocus
        autoComplete="username"
        onChange={(event) => onChange(event.target.value)}
      />
    </Field>
  );
}
