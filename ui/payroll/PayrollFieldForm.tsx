import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { inputText, isTicked } from "./formValues";
import type { PayrollFieldRecord } from "./register";

export interface PayrollFieldFormProps {
  open: boolean;
  record: PayrollFieldRecord;
  onChange: (record: PayrollFieldRecord) => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
  onClose: () => void;
}

export function PayrollFieldForm({ open, record, onChange, onSubmit, onClose }: PayrollFieldFormProps) {
  const bind = (key: string) => ({
    value: inputText(record[key]),
    onChange: (event: { target: { value: string } }) => onChange({ ...record, [key]: event.target.value }),
  });
  const tick = (key: string) => ({
    checked: isTicked(record[key]),
    onChange: (event: { target: { checked: boolean } }) => onChange({ ...record, [key]: event.target.checked ? 1 : 0 }),
  });
  return (
    <Modal open={open} title="Rubrique de paie" onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <Field label="Libellé" required>
            <input type="text" required {...bind("label")} />
          </Field>
          <Field label="Code">
            <input type="text" placeholder="Créé automatiquement" {...bind("code")} />
          </Field>
          <Field label="Type">
            <select {...bind("field_type")}>
              <option value="earning">Gain / avantage</option>
              <option value="deduction">Retenue</option>
            </select>
          </Field>
          <Field label="Montant par défaut (Ar)">
            <input type="number" min={0} {...bind("default_amount")} />
          </Field>
        </div>
        <div className="check-row">
          <label>
            <input type="checkbox" {...tick("taxable")} />
            Soumis à l’IRSA
          </label>
          <label>
            <input type="checkbox" {...tick("social_base")} />
            Inclus dans la base sociale
          </label>
        </div>
        <div className="modal-actions">
          <Button type="button" variant="ghost" onClick={onClose}>
            Annuler
          </Button>
          <Button type="submit" icon={Save}>
            Enregistrer
          </Button>
        </div>
      </form>
    </Modal>
  );
}
