import { useState, type ReactNode } from "react";
import { TriangleAlert } from "lucide-react";
import type { Damage } from "../db/integrity";

export interface DamageWarningProps {
  damage: Damage | null;
  // The restore itself, where the screen offers it.
  action?: ReactNode;
}

const RESTORE_ADVICE = "Restaurez la dernière sauvegarde ; ce qui a été saisi depuis sera à refaire.";
const FRAME_ADVICE =
  "Restaurez la dernière sauvegarde (Configuration, compte du gérant) ; ce qui a été saisi depuis sera à refaire.";

// Laid out in the flow of its screen, never over it: one short line, SQLite's
// findings (thousands of characters for scattered damage) behind a toggle.
export function DamageWarning({ damage, action }: DamageWarningProps) {
  const [detailShown, setDetailShown] = useState(false);
  if (damage === null) return null;
  return (
    <div className="damage-warning" role="alert">
      <TriangleAlert />
      <div className="damage-text">
        <p>
          {damage.kind} {action === undefined ? FRAME_ADVICE : RESTORE_ADVICE}
        </p>
        <button type="button" className="damage-toggle" aria-expanded={detailShown} onClick={() => setDetailShown(!detailShown)}>
          {detailShown ? "Masquer le détail" : "Voir le détail"}
        </button>
        {detailShown && <pre className="damage-detail">{damage.detail}</pre>}
      </div>
      {action !== undefined && <div className="damage-action">{action}</div>}
    </div>
  );
}
