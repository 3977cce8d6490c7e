import type { FormEvent } from "react";
import { Check } from "lucide-react";
import { formatMoney } from "../db/format";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { NumberField } from "../shell/controls/NumberField";
import { debtPaymentMethods, debtRemainder, paymentAmountLabel, paymentRules, type DebtPaymentDraft } from "./debtRules";

export interface PaymentModalProps {
  draft: DebtPaymentDraft | null;
  busy: boolean;
  onChange: (draft: DebtPaymentDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

export function PaymentModal({ draft, busy, onChange, onClose, onSubmit }: PaymentModalProps) {
  return (
    <Modal open={draft !== null} title="Encaisser un paiement" onClose={onClose}>
      {draft && (
        <form onSubmit={onSubmit}>
          <div className="credit-summary">
            <span>
              Client : <b>{draft.customer}</b>
            </span>
            <strong>{`Reste : ${formatMoney(debtRemainder(draft))}`}</strong>
          </div>
          <div className="form-grid cols2">
            <Field label="Date" required>
              <input type="date" required value={draft.date} onChange={(event) => onChange({ ...draft, date: event.target.value })} />
            </Field>
            <NumberField
              label={paymentAmountLabel}
              {...paymentRules(draft)}
              value={draft.amount}
              onChange={(amount) => onChange({ ...draft, amount })}
            />
            <Field label="Mode">
              <select value={draft.method} onChange={(event) => onChange({ ...draft, method: event.target.value })}>
                {debtPaymentMethods.map((method) => (
                  <option key={method} value={method}>
                    {method}
                  </option>
                ))}
              </select>
            </Field>
          </div>
          <Field label="Note">
            <input type="text" value={draft.notes} onChange={(event) => onChange({ ...draft, notes: event.target.value })} />
          </Field>
          <div className="modal-actions">
            <Button variant="ghost" type="button" onClick={onClose}>
              Annuler
            </Button>
            <Button icon={Check} type="submit" busy={busy}>
              Valider le paiement
            </Button>
          </div>
        </form>
      )}
    </Modal>
  );
}
