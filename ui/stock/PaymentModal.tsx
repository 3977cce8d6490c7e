import type { FormEvent } from "react";
import { Check } from "lucide-react";
import { formatMoney } from "../db/format";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { bindFields } from "../shell/controls/fieldBinding";
import { NumberField } from "../shell/controls/NumberField";
import { debtPaymentMethods, debtRemainder, paymentAmountLabel, paymentRules, type DebtPaymentDraft } from "./debtRules";

export interface PaymentModalProps {
  draft: DebtPaymentDraft | null;
  busy: boolean;
  onChange: (draft: DebtPaymentDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

export function PaymentModal({ draft, ...form }: PaymentModalProps) {
  return (
    <Modal open={draft !== null} title="Encaisser un paiement" onClose={form.onClose}>
      {draft && <PaymentForm draft={draft} {...form} />}
    </Modal>
  );
}

function PaymentForm({ draft, busy, onChange, onClose, onSubmit }: PaymentModalProps & { draft: DebtPaymentDraft }) {
  const { input, number, text } = bindFields(draft, onChange);
  return (
    <form onSubmit={onSubmit}>
      <div className="credit-summary">
        <span>
          Client : <b>{draft.customer}</b>
        </span>
        <strong>{`Reste : ${formatMoney(debtRemainder(draft))}`}</strong>
      </div>
      <div className="form-grid cols2">
        <DateField label="Date" required {...text("date")} />
        <NumberField
          label={paymentAmountLabel}
          {...paymentRules(draft)}
          {...number("amount")}
        />
        <Field label="Mode">
          <select {...input("method")}>
            {debtPaymentMethods.map((method) => (
              <option key={method} value={method}>
                {method}
              </option>
            ))}
          </select>
        </Field>
      </div>
      <Field label="Note">
        <input type="text" {...input("notes")} />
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
  );
}
