import type { ReactNode } from "react";
import type { Damage } from "../db/integrity";
import { WarningPanel } from "./WarningPanel";

export interface DamageWarningProps {
  damage: Damage | null;
  // The restore itself, where the screen offers it.
  action?: ReactNode;
}

const RESTORE_ADVICE = "Restaurez la dernière sauvegarde ; ce qui a été saisi depuis sera à refaire.";
const FRAME_ADVICE =
  "Restaurez la dernière sauvegarde (Configuration, compte du gérant) ; ce qui a été saisi depuis sera à refaire.";

export function DamageWarning({ damage, action }: DamageWarningProps) {
  if (damage === null) return null;
  const advice = action === undefined ? FRAME_ADVICE : RESTORE_ADVICE;
  return <WarningPanel message={`${damage.kind} ${advice}`} detail={damage.detail} action={action} />;
}
