import type { ButtonHTMLAttributes } from "react";
import type { LucideIcon } from "lucide-react";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "danger" | "tiny";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  icon?: LucideIcon;
  variant?: ButtonVariant;
}

// No `type` of its own: inside a form, a button without one submits it.
export function Button({ children, icon: Icon, variant = "primary", className = "", ...rest }: ButtonProps) {
  const classes = ["btn", `btn-${variant}`, className].filter((name) => name !== "").join(" ");
  return (
    <button className={classes} {...rest}>
      {Icon && <Icon size={17} />}
      <span>{children}</span>
    </button>
  );
}
