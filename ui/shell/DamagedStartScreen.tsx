import type { ReactNode } from "react";
import type { Damage } from "../db/integrity";
import { AuthBrand } from "./accounts/AuthBrand";
import { DamageWarning } from "./DamageWarning";

export interface DamagedStartScreenProps {
  damage: Damage;
  // The restore, the one way on from here.
  action: ReactNode;
}

// The first screen when the damage stopped the start itself: the settings,
// and with them the login, could not be read.
export function DamagedStartScreen({ damage, action }: DamagedStartScreenProps) {
  return (
    <div className="auth-shell">
      <div className="auth-card damaged-card">
        <AuthBrand />
        <DamageWarning damage={damage} action={action} />
      </div>
    </div>
  );
}
