import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { inputText } from "./formValues";
import { contractTypes, type EmployeeRecord } from "./register";

export interface EmployeeFormProps {
  open: boolean;
  record: EmployeeRecord;
  onChange: (record: EmployeeRecord) => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
  onClose: () => void;
}

export function EmployeeForm({ open, record, onChange, onSubmit, onClose }: EmployeeFormProps) {
  const edited = record.id !== undefined && record.id !== null;
  const bind = (key: string) => ({
    value: inputText(record[key]),
    onChange: (event: { target: { value: string } }) => onChange({ ...record, [key]: event.target.value }),
  });
  return (
    <Modal open={open} title={edited ? "Modifier le personnel" : "Nouveau personnel"} onClose={onClose}>
      <form onSubmit={onSubmit}>
        <div className="form-grid cols2">
          <Field label="Matricule" required>
            <input type="text" required {...bind("employee_code")} />
          </Field>
          <Field label="Nom" required>
            <input type="text" required {...bind("last_name")} />
          </Field>
          <Field label="Prénoms">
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
          <Field label="Date d’embauche">
            <input type="date" {...bind("hire_date")} />
          </Field>
          <Field label="Salaire de base (Ar)" required>
            <input type="number" min={0} required {...bind("base_salary")} />
          </Field>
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
          <Field label="Personnes à charge">
            <input type="number" min={0} {...bind("dependents")} />
          </Field>
        </div>
        <Field label="Adresse">
          <textarea {...bind("address")} />
        </Field>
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
