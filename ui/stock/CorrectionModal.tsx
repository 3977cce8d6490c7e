import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { readableStock } from "../db/units";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { bindFields } from "../shell/controls/fieldBinding";
import { NumberField } from "../shell/controls/NumberField";
import { correctionLabel, correctionRules, type CorrectionDraft } from "./inventoryRules";

export interface CorrectionModalProps {
  draft: CorrectionDraft | null;
  busy: boolean;
  onChange: (draft: CorrectionDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

export function CorrectionModal({ draft, ...form }: CorrectionModalProps) {
  return (
    <Modal open={draft !== null} title="Ajustement manuel du stock" onClose={form.onClose}>
      {draft && <CorrectionForm draft={draft} {...form} />}
    </Modal>
  );
}

function CorrectionForm({ draft, busy, onChange, onClose, onSubmit }: CorrectionModalProps & { draft: CorrectionDraft }) {
  const { input, number } = bindFields(draft, onChange);
  return (
    <form onSubmit={onSubmit}>
      <p>
        <b>{draft.name}</b> — Stock actuel : {readableStock(draft)}
      </p>
      <NumberField
        label={correctionLabel(draft)}
        {...correctionRules}
        {...number("new_stock")}
      />
      <Field label="Motif" required>
        <textarea required {...input("reason")} />
      </Field>
      <div className="modal-actions">
        <Button variant="ghost" type="button" onClick={onClose}>
          Annuler
        </Button>
        <Button icon={Save} type="submit" busy={busy}>
          Enregistrer
        </Button>
      </div>
    </form>
  );
}
