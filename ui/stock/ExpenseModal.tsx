import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { bindFields } from "../shell/controls/fieldBinding";
import { NumberField } from "../shell/controls/NumberField";
import { expenseAmountLabel, expenseAmountRules, expenseCategories, type ExpenseDraft } from "./expenseRules";

export interface ExpenseModalProps {
  open: boolean;
  busy: boolean;
  draft: ExpenseDraft;
  onChange: (draft: ExpenseDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

export function ExpenseModal({ open, busy, draft, onChange, onClose, onSubmit }: ExpenseModalProps) {
  const { input, number, text } = bindFields(draft, onChange);
  return (
    <Modal open={open} title="Nouvelle dépense" onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <DateField label="Date" required {...text("date")} />
          <Field label="Catégorie" required>
            <select {...input("category")}>
              {expenseCategories.map((category) => (
                <option key={category} value={category}>
                  {category}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Libellé" required>
            <input type="text" required {...input("label")} />
          </Field>
          <NumberField
            label={expenseAmountLabel}
            {...expenseAmountRules}
            {...number("amount")}
          />
        </div>
        <Field label="Notes">
          <textarea {...input("notes")} />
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
    </Modal>
  );
}
