import { Field } from "../controls/Field";
import { MIN_PASSWORD_LENGTH } from "./firstRun";

export interface NewPasswordFieldsProps {
  password: string;
  confirmation: string;
  onPassword: (text: string) => void;
  onConfirmation: (text: string) => void;
  // Caption of the first field.
  label?: string;
}

// A new password typed twice, never shown.
export function NewPasswordFields({
  password,
  confirmation,
  onPassword,
  onConfirmation,
  label = "Nouveau mot de passe",
}: NewPasswordFieldsProps) {
  return (
    <>
      <Field label={label} required>
        <input
          type="password"
          value={password}
          required
          minLength={MIN_PASSWORD_LENGTH}
          autoComplete="new-password"
          onChange={(event) => onPassword(event.target.value)}
        />
      </Field>
      <Field label="Confirmer le mot de passe" required>
        <input
          type="password"
          value={confirmation}
          required
          minLength={MIN_PASSWORD_LENGTH}
          autoComplete="new-password"
          onChange={(event) => onConfirmation(event.target.value)}
        />
      </Field>
    </>
  );
}
