import type { ReactNode } from "react";

export interface FieldProps {
  label: string;
  children?: ReactNode;
  required?: boolean;
  hint?: string;
}

// `required` only marks the caption; the input itself carries the rule.
export function Field({ label, children, required = false, hint }: FieldProps) {
  return (
    <label className="field">
      <span>
        {label}
        {required && <b> *</b>}
      </span>
      {children}
      {hint !== undefined && <small>{hint}</small>}
    </label>
  );
}
