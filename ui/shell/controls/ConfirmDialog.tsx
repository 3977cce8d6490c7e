import { Button } from "./Button";
import { Modal } from "./Modal";

export interface ConfirmDialogProps {
  open?: boolean;
  title?: string;
  message: string;
  onConfirm: () => void;
  onClose: () => void;
  // The confirmed work is under way.
  busy?: boolean;
}

// "Confirmer" does not close: the caller finishes its work, then closes.
export function ConfirmDialog({ open = false, title = "Confirmer", message, onConfirm, onClose, busy = false }: ConfirmDialogProps) {
  return (
    <Modal open={open} title={title} onClose={onClose}>
      <p className="confirm-text">{message}</p>
      <div className="modal-actions">
        <Button variant="ghost" onClick={onClose}>
          Annuler
        </Button>
        <Button variant="danger" onClick={onConfirm} busy={busy}>
          Confirmer
        </Button>
      </div>
    </Modal>
  );
}
