import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import type { Customer } from "./accountingData";
import type { ManualDebtDraft } from "./debtRules";

export interface ManualDebtModalProps {
  open: boolean;
  draft: ManualDebtDraft;
  customers: readonly Customer[];
  onChange: (draft: ManualDebtDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

export function ManualDebtModal({ open, draft, customers, onChange, onClose, onSubmit }: ManualDebtModalProps) {
  const set = (field: keyof ManualDebtDraft) => (event: { target: { value: string } }) =>
    onChange({ ...draft, [field]: event.target.value });
  // The deposit may not pass the total typed so far (0 while it is empty).
  const depositMax = draft.amount === "" ? 0 : draft.amount;
  return (
    <Modal open={open} title="Nouvelle dette client" onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <Field label="Client" required>
            <select required value={draft.customer_id} onChange={set("customer_id")}>
              <option value="">Choisir un client</option>
              {customers.map((customer) => (
                <option key={customer.id} value={customer.id}>
                  {customer.name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Date" required>
            <input type="date" required value={draft.date} onChange={set("date")} />
          </Field>
          <Field label="Montant total (Ar)" required>
            <input type="number" required min={1} value={draft.amount} onChange={set("amount")} />
          </Field>
          <Field label="Acompte déjà reçu (Ar)" hint="Laisser 0 si aucun paiement n'a encore été reçu">
            <input type="number" min={0} max={depositMax} value={draft.paid} onChange={set("paid")} />
          </Field>
        </div>
        <Field label="Motif / désignation" required>
          <input
            type="text"
            required
            placeholder="Ex. Solde d'une commande livrée"
            value={draft.description}
            onChange={set("description")}
          />
        </Field>
        <Field label="Notes">
          <textarea value={draft.notes} onChange={set("notes")} />
        </Field>
        <div className="modal-actions">
          <Button variant="ghost" type="button" onClick={onClose}>
            Annuler
          </Button>
          <Button icon={Save} type="submit">
            Enregistrer la dette
          </Button>
        </div>
      </form>
    </Modal>
  );
}
