import type { MouseEvent, ReactNode } from "react";
import { X } from "lucide-react";

export interface ModalProps {
  open?: boolean;
  title: string;
  children?: ReactNode;
  onClose: () => void;
  wide?: boolean;
}

// Only a press that starts on the backdrop itself closes: a drag that began
// inside the box and ends outside it must not lose the form.
export function Modal({ open = false, title, children, onClose, wide = false }: ModalProps) {
  if (!open) return null;
  const pressBackdrop = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };
  return (
    <div className="modal-backdrop" onMouseDown={pressBackdrop}>
      <div className={wide ? "modal modal-wide" : "modal"}>
        <div className="modal-head">
          <h2>{title}</h2>
          <button type="button" className="icon-btn" onClick={onClose}>
            <X />
          </button>
        </div>
        <div className="modal-body">{children}</div>
      </div>
    </div>
  );
}
