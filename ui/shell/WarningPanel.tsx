import { useState, type ReactNode } from "react";
import { TriangleAlert } from "lucide-react";

export interface WarningPanelProps {
  // What happened and what to do.
  message: string;
  // The technical text, long or in English, behind a toggle.
  detail: string;
  action?: ReactNode;
}

// Laid out in the flow of its screen, never over it: one short line, the
// detail (thousands of characters for scattered damage) behind a toggle.
export function WarningPanel({ message, detail, action }: WarningPanelProps) {
  const [detailShown, setDetailShown] = useState(false);
  return (
    <div className="damage-warning" role="alert">
      <TriangleAlert />
      <div className="damage-text">
        <p>{message}</p>
        <button type="button" className="damage-toggle" aria-expanded={detailShown} onClick={() => setDetailShown(!detailShown)}>
          {detailShown ? "Masquer le détail" : "Voir le détail"}
        </button>
        {detailShown && <pre className="damage-detail">{detail}</pre>}
      </div>
      {action !== undefined && <div className="damage-action">{action}</div>}
    </div>
  );
}
