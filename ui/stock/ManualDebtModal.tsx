import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { bindFields } from "../shell/controls/fieldBinding";
import { NumberField } from "../shell/controls/NumberField";
import { readFieldText } from "../shell/controls/numberRules";
import type { Customer } from "./accountingData";
import { debtAmountLabel, depositLabel, wholeAriary, type ManualDebtDraft } from "./debtRules";

export interface ManualDebtModalProps {
  open: boolean;
  busy: boolean;
  draft: ManualDebtDraft;
  customers: readonly Customer[];
  onChange: (draft: ManualDebtDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

// The deposit may not pass the total typed so far (0 while it is empty or
// unreadable).
function depositMax(amount: string): number {
  const read = readFieldText(amount, wholeAriary);
  return read.state === "value" ? read.value : 0;
}

export function ManualDebtModal({ open, busy, draft, customers, onChange, onClose, onSubmit }: ManualDebtModalProps) {
  const { input, number, text } = bindFields(draft, onChange);
  return (
    <Modal open={open} title="Nouvelle dette client" onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <Field label="Client" required>
            <select required {...input("customer_id")}>
              <option value="">Choisir un client</option>
              {customers.map((customer) => (
                <option key={customer.id} value={customer.id}>
                  {customer.name}
                </option>
              ))}
            </select>
          </Field>
          <DateField label="Date" required {...text("date")} />
          <NumberField
            label={debtAmountLabel}
            required
            min={1}
            {...wholeAriary}
            {...number("amount")}
          />
          <NumberField
            label={depositLabel}
            hint="Laisser 0 si aucun paiement n'a encore été reçu"
            min={0}
            max={depositMax(draft.amount)}
            {...wholeAriary}
            {...number("paid")}
          />
        </div>
        <Field label="Motif / désignation" required>
          <input
            type="text"
            required
            placeholder="Ex. Solde d'une commande livrée"
            {...input("description")}
          />
        </Field>
        <Field label="Notes">
          <textarea {...input("notes")} />
        </Field>
        <div className="modal-actions">
          <Button variant="ghost" type="button" onClick={onClose}>
            Annuler
          </Button>
          <Button icon={Save} type="submit" busy={busy}>
            Enregistrer la dette
          </Button>
        </div>
      </form>
    </Modal>
  );
}
