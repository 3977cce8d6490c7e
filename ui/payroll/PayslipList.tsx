import { FileDown } from "lucide-react";
import { formatMoney } from "../db/format";
import type { SqlRow } from "../platform";
import { EmptyState } from "../shell/controls/EmptyState";

export interface PayslipListProps {
  payslips: readonly SqlRow[];
  onPrint?: (payslip: SqlRow) => void;
}

export function PayslipList({ payslips, onPrint }: PayslipListProps) {
  return (
    <div className="panel">
      <div className="panel-head">
        <div>
          <h2>Bulletins de paie</h2>
          <p>Calculs figés et conservés dans SQLite</p>
        </div>
      </div>
      {payslips.length === 0 ? (
        <EmptyState text="Aucun bulletin enregistré." />
      ) : (
        <div className="table-wrap">
          <table>
            <thead>
              <tr>
                <th>Période</th>
                <th>Personnel</th>
                <th>Référence</th>
                <th className="right">Brut</th>
                <th className="right">Retenues</th>
                <th className="right">Net à payer</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {payslips.map((payslip) => (
                <tr key={String(payslip.id)}>
                  <td>
                    <b>{payslip.period}</b>
                  </td>
                  <td>
                    {payslip.last_name} {payslip.first_name}
                  </td>
                  <td>{payslip.reference}</td>
                  <td className="right">{formatMoney(payslip.gross_salary)}</td>
                  <td className="right">{formatMoney(payslip.total_deductions)}</td>
                  <td className="right">
                    <b>{formatMoney(payslip.net_salary)}</b>
                  </td>
                  <td className="actions">
                    {onPrint && (
                      <button type="button" title="PDF" onClick={() => onPrint(payslip)}>
                        <FileDown />
                      </button>
                    )}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
