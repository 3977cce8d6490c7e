import { RotateCcw } from "lucide-react";
import { AuthBrand } from "./accounts/AuthBrand";
import { Button } from "./controls/Button";
import type { StartFailure } from "./startFailure";
import { WarningPanel } from "./WarningPanel";

export interface StartFailureScreenProps {
  failure: StartFailure;
  onRetry: () => void;
}

// The first screen when the start could not open the database for a cause
// the person can remove (a full disk, another program, a folder's rights):
// once it is gone, "Réessayer" starts again.
export function StartFailureScreen({ failure, onRetry }: StartFailureScreenProps) {
  return (
    <div className="auth-shell">
      <div className="auth-card damaged-card">
        <AuthBrand />
        <WarningPanel
          message={failure.message}
          detail={`Texte technique de l’erreur : ${failure.detail}`}
          action={
            <Button type="button" icon={RotateCcw} onClick={onRetry}>
              Réessayer
            </Button>
          }
        />
      </div>
    </div>
  );
}
