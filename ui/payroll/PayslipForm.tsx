import type { FormEvent } from "react";
import { CircleCheck } from "lucide-react";
import { formatMoney } from "../db/format";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { NumberField } from "../shell/controls/NumberField";
import type { PayslipAmounts } from "./computation";
import { bindFields } from "../shell/controls/fieldBinding";
import { inputText, numberText } from "../shell/controls/fieldText";
import { kindSign } from "./register";
import { amountRules, baseSalaryLabel, chooseEmployee, previewLines, setLineAmount, type PayslipDraft, type PreviewLine } from "./payslips";

export interface PayslipFormProps {
  open: boolean;
  // A validation is under way.
  busy: boolean;
  draft: PayslipDraft;
  preview: PayslipAmounts | undefined;
  employees: readonly SqlRow[];
  onChange: (draft: PayslipDraft) => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
  onClose: () => void;
}

type Switch = "use_cnaps" | "use_ostie" | "use_irsa";

const switches: readonly [Switch, string][] = [
  ["use_cnaps", "Appliquer CNaPS"],
  ["use_ostie", "Appliquer OSTIE"],
  ["use_irsa", "Calculer IRSA"],
];

function PreviewCell({ label, amount, deducted }: PreviewLine) {
  return (
    <div>
      <small>{label}</small>
      <b>{deducted ? `− ${formatMoney(amount)}` : formatMoney(amount)}</b>
    </div>
  );
}

export function PayslipForm({ open, busy, draft, preview, employees, onChange, onSubmit, onClose }: PayslipFormProps) {
  const { number, text, tick } = bindFields(draft, onChange);
  return (
    <Modal open={open} title="Nouveau bulletin de paie" onClose={onClose} wide>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols3">
          <Field label="Personnel">
            <select
              value={inputText(draft.employee_id)}
              onChange={(event) => onChange(chooseEmployee(draft, employees, event.target.value))}
            >
              {employees.map((employee) => (
                <option key={String(employee.id)} value={String(employee.id)}>
                  {employee.employee_code} — {employee.last_name} {employee.first_name}
                </option>
              ))}
            </select>
          </Field>
          <DateField label="Période" required month {...text("period")} />
          <DateField label="Date de paiement" required {...text("pay_date")} />
          <NumberField label={baseSalaryLabel} {...amountRules} {...number("base_salary")} />
        </div>
        <h3 className="form-section-title">Avantages, indemnités et retenues</h3>
        <div className="pay-items">
          {draft.items.map((line, index) => (
            <div key={String(line.id)}>
              <div className={`field-kind ${line.field_type}`}>{kindSign(line.field_type)}</div>
              <div>
                <b>{line.label}</b>
                <small>{line.field_type === "earning" ? "Gain" : "Retenue"}</small>
              </div>
              <NumberField
                label={String(line.label)}
                {...amountRules}
                value={numberText(line.amount)}
                onChange={(amount) => onChange(setLineAmount(draft, index, amount))}
              />
              <span>Ar</span>
            </div>
          ))}
        </div>
        <div className="check-row social-checks">
          {switches.map(([key, label]) => (
            <label key={key}>
              <input type="checkbox" {...tick(key)} />
              {label}
            </label>
          ))}
        </div>
        {preview && (
          <div className="pay-preview">
            {previewLines(draft, preview).map((line, index) => (
              <PreviewCell key={index} {...line} />
            ))}
            <div className="net">
              <small>NET À PAYER</small>
              <b>{formatMoney(preview.netSalary)}</b>
            </div>
          </div>
        )}
        <div className="modal-actions">
          <Button type="button" variant="ghost" onClick={onClose}>
            Annuler
          </Button>
          <Button type="submit" icon={CircleCheck} busy={busy}>
            Valider le bulletin
          </Button>
        </div>
      </form>
    </Modal>
  );
}
