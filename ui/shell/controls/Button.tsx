import type { ButtonHTMLAttributes } from "react";
import type { LucideIcon } from "lucide-react";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "danger" | "tiny";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  icon?: LucideIcon;
  variant?: ButtonVariant;
  // A write is under way: the button is disabled and says so.
  busy?: boolean;
}

// No `type` of its own: inside a form, a button without one submits it.
export function Button({ children, icon: Icon, variant = "primary", className = "", busy = false, disabled, ...rest }: ButtonProps) {
  const classes = ["btn", `btn-${variant}`, busy ? "btn-busy" : "", className].filter((name) => name !== "").join(" ");
  return (
    <button className={classes} disabled={disabled === true || busy} aria-busy={busy || undefined} {...rest}>
      {Icon && <Icon size={17} />}
      <span>{children}</span>
    </button>
  );
}
