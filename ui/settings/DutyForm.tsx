import type { FormEvent } from "react";
import { CheckCircle2 } from "lucide-react";
import { formatDate } from "../db/format";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { TextField } from "../shell/controls/TextField";
import { dutyCycles } from "./dutyDates";
import { dutyStatuses, type DutyPeriod } from "./dutyRota";

interface DutyFormProps {
  form: DutyPeriod;
  employees: readonly SqlRow[];
  // A save is under way.
  busy: boolean;
  onEdit: (change: Partial<DutyPeriod>) => void;
  onStart: (start: string) => void;
  onCycle: (cycle: string) => void;
  onCancel: () => void;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
}

export function DutyForm({ form, employees, busy, onEdit, onStart, onCycle, onCancel, onSubmit }: DutyFormProps) {
  return (
    <form onSubmit={onSubmit}>
      <div className="form-grid cols3">
        <TextField label="Référence" value={form.reference} onChange={(reference) => onEdit({ reference })} />
        <Field label="Périodicité">
          <select value={form.period_type} onChange={(event) => onCycle(event.target.value)}>
            {dutyCycles.map((choice) => (
              <option key={choice} value={choice}>
                {choice}
              </option>
            ))}
          </select>
        </Field>
        <Field label="État">
          <select value={form.status} onChange={(event) => onEdit({ status: event.target.value })}>
            {dutyStatuses.map((status) => (
              <option key={status} value={status}>
                {status}
              </option>
            ))}
          </select>
        </Field>
        <DateField label="Date de début" required value={form.start_date} onChange={onStart} />
        <DateField label="Date de fin" required value={form.end_date} onChange={(end_date) => onEdit({ end_date })} />
        <Field label="Responsable de garde">
          <select
            value={String(form.employee_id ?? "")}
            onChange={(event) => onEdit({ employee_id: event.target.value })}
          >
            <option value="">Non affecté</option>
            {employees.map((employee) => (
              <option key={String(employee.id)} value={String(employee.id)}>
                {`${employee.employee_code} — ${employee.last_name} ${employee.first_name ?? ""}`}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Heure de début">
          <input type="time" value={form.start_time} onChange={(event) => onEdit({ start_time: event.target.value })} />
        </Field>
        <Field label="Heure de fin">
          <input type="time" value={form.end_time} onChange={(event) => onEdit({ end_time: event.target.value })} />
        </Field>
        <Field label="Libellé">
          <input type="text" value={form.label} onChange={(event) => onEdit({ label: event.target.value })} />
        </Field>
      </div>
      <Field label="Notes et consignes">
        <textarea value={form.notes} onChange={(event) => onEdit({ notes: event.target.value })} />
      </Field>
      <div className="duty-preview">
        <CheckCircle2 />
        <span>
          Fin proposée automatiquement : <b>{formatDate(form.end_date)}</b>. Elle reste modifiable manuellement.
        </span>
      </div>
      <div className="modal-actions">
        <Button type="button" variant="ghost" onClick={onCancel}>
          Annuler
        </Button>
        <Button type="submit" icon={CheckCircle2} busy={busy}>
          Enregistrer la garde
        </Button>
      </div>
    </form>
  );
}
