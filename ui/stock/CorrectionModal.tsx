import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { readableStock } from "../db/units";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import type { CorrectionDraft } from "./inventoryRules";

export interface CorrectionModalProps {
  draft: CorrectionDraft | null;
  onChange: (draft: CorrectionDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

function detailUnitLabel(draft: CorrectionDraft): string {
  const unit = draft.sale_unit;
  return unit === undefined || unit === null || unit === "" ? "unités de détail" : String(unit);
}

export function CorrectionModal({ draft, onChange, onClose, onSubmit }: CorrectionModalProps) {
  return (
    <Modal open={draft !== null} title="Ajustement manuel du stock" onClose={onClose}>
      {draft && (
        <form onSubmit={onSubmit}>
          <p>
            <b>{draft.name}</b> — Stock actuel : {readableStock(draft)}
          </p>
          <Field label={`Nouveau stock total en ${detailUnitLabel(draft)}`} required>
            <input
              type="number"
              required
              min={0}
              step={0.01}
              value={draft.new_stock}
              onChange={(event) => onChange({ ...draft, new_stock: event.target.value })}
            />
          </Field>
          <Field label="Motif" required>
            <textarea required value={draft.reason} onChange={(event) => onChange({ ...draft, reason: event.target.value })} />
          </Field>
          <div className="modal-actions">
            <Button variant="ghost" type="button" onClick={onClose}>
              Annuler
            </Button>
            <Button icon={Save} type="submit">
              Enregistrer
            </Button>
          </div>
        </form>
      )}
    </Modal>
  );
}
