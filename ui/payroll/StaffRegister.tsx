import { memo, useDeferredValue, useMemo } from "react";
import { Pen, Search, Trash2 } from "lucide-react";
import { formatMoney } from "../db/format";
import type { SqlRow } from "../platform";
import { EmptyState } from "../shell/controls/EmptyState";
import { VirtualTable } from "../shell/controls/VirtualTable";
import { employeeName, matchesSearch } from "./register";

export interface StaffRegisterProps {
  employees: readonly SqlRow[];
  search: string;
  onSearch: (text: string) => void;
  // Both kept the same from one render to the next, so rows are not redrawn.
  onEdit: (employee: SqlRow) => void;
  onRemove: (employee: SqlRow) => void;
}

export function StaffRegister({ employees, search, onSearch, onEdit, onRemove }: StaffRegisterProps) {
  const deferredSearch = useDeferredValue(search);
  const shown = useMemo(
    () => employees.filter((employee) => matchesSearch(employee, deferredSearch)),
    [employees, deferredSearch],
  );
  return (
    <div className="panel">
      <div className="panel-head">
        <div>
          <h2>Registre du personnel</h2>
          <p>{employees.length} personne(s) active(s)</p>
        </div>
        <label className="search-box compact">
          <Search />
          <input
            type="text"
            value={search}
            placeholder="Nom, matricule, fonction…"
            onChange={(event) => onSearch(event.target.value)}
          />
        </label>
      </div>
      {shown.length === 0 ? (
        <EmptyState text="Aucun personnel enregistré." />
      ) : (
        <VirtualTable
          label="Registre du personnel"
          className="table-wrap"
          rows={shown}
          rowKey={(employee) => String(employee.id)}
          header={
            <>
              <th>Matricule</th>
              <th>Nom</th>
              <th>Fonction</th>
              <th>Contrat</th>
              <th className="right">Salaire de base</th>
              <th />
            </>
          }
          renderRow={(employee) => <EmployeeCells employee={employee} onEdit={onEdit} onRemove={onRemove} />}
        />
      )}
    </div>
  );
}

interface EmployeeCellsProps {
  employee: SqlRow;
  onEdit: (employee: SqlRow) => void;
  onRemove: (employee: SqlRow) => void;
}

const EmployeeCells = memo(function EmployeeCells({ employee, onEdit, onRemove }: EmployeeCellsProps) {
  const name = employeeName(employee);
  return (
    <>
      <td>
        <b>{employee.employee_code}</b>
      </td>
      <td>
        {employee.last_name} {employee.first_name}
        <div className="cell-sub">{employee.phone || "—"}</div>
      </td>
      <td>{employee.job_title || "—"}</td>
      <td>
        <span className="badge success">{employee.contract_type}</span>
      </td>
      <td className="right">
        <b>{formatMoney(employee.base_salary)}</b>
      </td>
      <td className="actions">
        <button type="button" aria-label={`Modifier ${name}`} onClick={() => onEdit(employee)}>
          <Pen />
        </button>
        <button type="button" title="Retirer le personnel" aria-label={`Retirer ${name}`} onClick={() => onRemove(employee)}>
          <Trash2 />
        </button>
      </td>
    </>
  );
});
