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

// Written under the fields, not only in the browser's bubble on submit.
const PASSWORD_RULE = "8 caractères au moins";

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
      <Field label={label} required hint={PASSWORD_RULE}>
        <input
          type="password"
          value={password}
          required
          minLength={MIN_PASSWORD_LENGTH}
          autoComplete="new-password"
          onChange={(event) => onPassword(event.target.value)}
        />
      </Field>
      <Field label="Confirmer le mot de passe" required hint={PASSWORD_RULE}>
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
