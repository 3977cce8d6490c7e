import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { NumberField } from "../shell/controls/NumberField";
import { TextField } from "../shell/controls/TextField";
import { bindFields } from "../shell/controls/fieldBinding";
import { baseSalaryRules, contractTypes, employeeLabels, wholeRules, type EmployeeRecord } from "./register";

export interface EmployeeFormProps {
  open: boolean;
  // A save is under way.
  busy: boolean;
  record: EmployeeRecord;
  onChange: (record: EmployeeRecord) => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
  onClose: () => void;
}

export function EmployeeForm({ open, busy, record, onChange, onSubmit, onClose }: EmployeeFormProps) {
  const edited = record.id !== undefined && record.id !== null;
  const { input: bind, text, number } = bindFields(record, onChange);
  return (
    <Modal open={open} title={edited ? "Modifier le personnel" : "Nouveau personnel"} onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <TextField label={employeeLabels.code} {...text("employee_code")} />
          <TextField label={employeeLabels.lastName} {...text("last_name")} />
          <Field label={employeeLabels.firstName}>
            <input type="text" {...bind("first_name")} />
          </Field>
          <Field label="Fonction">
            <input type="text" {...bind("job_title")} />
          </Field>
          <Field label="Service">
            <input type="text" {...bind("department")} />
          </Field>
          <Field label="Contrat">
            <select {...bind("contract_type")}>
              {contractTypes.map((type) => (
                <option key={type} value={type}>
                  {type}
                </option>
              ))}
            </select>
          </Field>
          <DateField label="Date d’embauche" {...text("hire_date")} />
          <NumberField label={employeeLabels.baseSalary} {...baseSalaryRules} {...number("base_salary")} />
          <Field label="Téléphone">
            <input type="text" {...bind("phone")} />
          </Field>
          <Field label="CIN">
            <input type="text" {...bind("cin")} />
          </Field>
          <Field label="N° CNaPS">
            <input type="text" {...bind("cnaps_number")} />
          </Field>
          <Field label="N° OSTIE">
            <input type="text" {...bind("ostie_number")} />
          </Field>
          <NumberField label={employeeLabels.dependents} {...wholeRules} {...number("dependents")} />
        </div>
        <Field label="Adresse">
          <textarea {...bind("address")} />
        </Field>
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
