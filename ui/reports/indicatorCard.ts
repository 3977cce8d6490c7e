import type { LucideIcon } from "lucide-react";

export type CardColour = "blue" | "green" | "orange" | "purple" | "red";

// One indicator as the dashboard and the reports draw it.
export interface IndicatorCard {
  label: string;
  value: string;
  sub: string;
  icon: LucideIcon;
  colour: CardColour;
}
