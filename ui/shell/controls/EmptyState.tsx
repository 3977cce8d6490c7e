import { Info } from "lucide-react";

export interface EmptyStateProps {
  text?: string;
}

export function EmptyState({ text = "Aucune donnée trouvée." }: EmptyStateProps) {
  return (
    <div className="empty">
      <Info size={30} />
      <p>{text}</p>
    </div>
  );
}
