import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { NumberField } from "../shell/controls/NumberField";
import { TextField } from "../shell/controls/TextField";
import { bindFields } from "../shell/controls/fieldBinding";
import { defaultAmountRules, payrollFieldLabels, type PayrollFieldRecord } from "./register";

export interface PayrollFieldFormProps {
  open: boolean;
  // A save is under way.
  busy: boolean;
  record: PayrollFieldRecord;
  onChange: (record: PayrollFieldRecord) => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
  onClose: () => void;
}

export function PayrollFieldForm({ open, busy, record, onChange, onSubmit, onClose }: PayrollFieldFormProps) {
  const { input: bind, text, number, tick } = bindFields(record, onChange);
  return (
    <Modal open={open} title="Rubrique de paie" onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <TextField label={payrollFieldLabels.label} {...text("label")} />
          <Field label="Code">
            <input type="text" placeholder="Créé automatiquement" {...bind("code")} />
          </Field>
          <Field label="Type">
            <select {...bind("field_type")}>
              <option value="earning">Gain / avantage</option>
              <option value="deduction">Retenue</option>
            </select>
          </Field>
          <NumberField
            label={payrollFieldLabels.defaultAmount}
            {...defaultAmountRules}
            {...number("default_amount")}
          />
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
          <Button type="submit" icon={Save} busy={busy}>
            Enregistrer
          </Button>
        </div>
      </form>
    </Modal>
  );
}
