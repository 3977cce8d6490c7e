import { memo } from "react";
import { RotateCcw } from "lucide-react";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { employeeName } from "./register";

export interface RemovedStaffProps {
  employees: readonly SqlRow[];
  busy: boolean;
  onBringBack: (employee: SqlRow) => void;
}

// The people removed from the register: their files and payslips stay, and
// each can be brought back.
export const RemovedStaff = memo(function RemovedStaff({ employees, busy, onBringBack }: RemovedStaffProps) {
  if (employees.length === 0) return null;
  return (
    <div className="panel removed-staff">
      <div className="panel-head">
        <div>
          <h2>Personnel retiré</h2>
          <p>{employees.length} fiche(s) conservée(s) avec leurs bulletins</p>
        </div>
      </div>
      <div className="table-wrap">
        <table aria-label="Personnel retiré">
          <thead>
            <tr>
              <th>Matricule</th>
              <th>Nom</th>
              <th>Fonction</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {employees.map((employee) => (
              <tr key={String(employee.id)}>
                <td>
                  <b>{employee.employee_code}</b>
                </td>
                <td>{employeeName(employee)}</td>
                <td>{employee.job_title || "—"}</td>
                <td className="right">
                  <Button
                    type="button"
                    variant="tiny"
                    icon={RotateCcw}
                    disabled={busy}
                    aria-label={`Réintégrer ${employeeName(employee)}`}
                    onClick={() => onBringBack(employee)}
                  >
                    Réintégrer
                  </Button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
});
