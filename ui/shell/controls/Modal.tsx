import { useEffect, useId, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { X } from "lucide-react";

export interface ModalProps {
  open?: boolean;
  title: string;
  children?: ReactNode;
  onClose: () => void;
  wide?: boolean;
  className?: string;
  // For forms holding typed secrets: only the close button and Escape close.
  keepOnBackdrop?: boolean;
}

const firstField = 'input:not([type="hidden"]):not(:disabled), select:not(:disabled), textarea:not(:disabled)';

export function Modal({ open = false, ...rest }: ModalProps) {
  if (!open) return null;
  return <OpenModal {...rest} />;
}

// Mounted for exactly as long as the dialog is open, so the element that had
// the focus before it is known, and gets the focus back when it closes.
function OpenModal({ title, children, onClose, wide = false, className, keepOnBackdrop = false }: Omit<ModalProps, "open">) {
  const [opener] = useState(() => document.activeElement);
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();

  useEffect(() => {
    const dialog = box.current;
    // A field that took the focus itself (autoFocus) keeps it.
    if (dialog !== null && !dialog.contains(document.activeElement)) {
      (dialog.querySelector<HTMLElement>(firstField) ?? dialog).focus();
    }
    return () => {
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, [opener]);

  // Only a press that starts on the backdrop itself closes: a drag that began
  // inside the box and ends outside it must not lose the form.
  const pressBackdrop = (event: MouseEvent<HTMLDivElement>) => {
    if (!keepOnBackdrop && event.target === event.currentTarget) onClose();
  };
  // A dialog opened from inside another closes alone.
  const pressKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "Escape") return;
    event.stopPropagation();
    onClose();
  };

  return (
    <div className="modal-backdrop" onMouseDown={pressBackdrop} onKeyDown={pressKey}>
      <div
        ref={box}
        className={["modal", wide ? "modal-wide" : "", className ?? ""].filter((name) => name !== "").join(" ")}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <div className="modal-head">
          <h2 id={titleId}>{title}</h2>
          <button type="button" className="icon-btn" aria-label="Fermer" onClick={onClose}>
            <X />
          </button>
        </div>
        <div className="modal-body">{children}</div>
      </div>
    </div>
  );
}
