import { RotateCcw, TriangleAlert } from "lucide-react";
import { Button } from "./Button";

export interface ReadErrorProps {
  reason: string;
  onRetry: () => void;
}

// Stands where the figures would be when their read failed.
export function ReadError({ reason, onRetry }: ReadErrorProps) {
  return (
    <div className="read-error" role="alert">
      <TriangleAlert size={22} />
      <p>Lecture impossible : {reason}</p>
      <Button type="button" variant="secondary" icon={RotateCcw} onClick={onRetry}>
        Réessayer
      </Button>
    </div>
  );
}
