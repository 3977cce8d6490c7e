import { TriangleAlert } from "lucide-react";

export interface DamageWarningProps {
  warning: string | null;
  // Over the login and first-use screens, which fill the window.
  floating?: boolean;
}

// Stays for as long as the page lives: nothing mends the file but a restore.
export function DamageWarning({ warning, floating = false }: DamageWarningProps) {
  if (warning === null) return null;
  return (
    <div className={floating ? "damage-warning floating" : "damage-warning"} role="alert">
      <TriangleAlert />
      <p>{warning}</p>
    </div>
  );
}
