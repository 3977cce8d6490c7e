import { useState } from "react";
import { Eye, EyeOff } from "lucide-react";

export interface PasswordFieldProps {
  value: string;
  onChange: (text: string) => void;
  autoComplete: string;
}

// The eye button shows the typed password; it never submits the form.
export function PasswordField({ value, onChange, autoComplete }: PasswordFieldProps) {
  const [shown, setShown] = useState(false);
  return (
    <div className="password-field">
      <input
        type={shown ? "text" : "password"}
        value={value}
        required
        autoComplete={autoComplete}
        onChange={(event) => onChange(event.target.value)}
      />
      <button type="button" title={shown ? "Masquer" : "Afficher"} onClick={() => setShown(!shown)}>
        {shown ? <EyeOff /> : <Eye />}
      </button>
    </div>
  );
}
