import { CircleCheck, TriangleAlert, X } from "lucide-react";
import type { Notice } from "../notices";

export interface ToastProps {
  toast: Notice | null;
  onClose: () => void;
}

// Timing and replacement belong to the frame; this only draws the notice.
export function Toast({ toast, onClose }: ToastProps) {
  if (!toast) return null;
  const type = toast.type ? toast.type : "success";
  return (
    <div className={`toast toast-${type}`} role="status">
      {type === "error" ? <TriangleAlert /> : <CircleCheck />}
      <span>{toast.message}</span>
      <button type="button" aria-label="Fermer" onClick={onClose}>
        <X size={16} />
      </button>
    </div>
  );
}
