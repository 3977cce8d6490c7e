import { memo } from "react";
import { FileDown } from "lucide-react";
import { formatMoney } from "../db/format";
import type { SqlRow } from "../platform";
import { EmptyState } from "../shell/controls/EmptyState";
import { VirtualTable } from "../shell/controls/VirtualTable";

export interface PayslipListProps {
  payslips: readonly SqlRow[];
  // Kept the same from one render to the next, so rows are not redrawn.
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
        <VirtualTable
          label="Bulletins de paie"
          className="table-wrap"
          rows={payslips}
          rowKey={(payslip) => String(payslip.id)}
          header={
            <>
              <th>Période</th>
              <th>Personnel</th>
              <th>Référence</th>
              <th className="right">Brut</th>
              <th className="right">Retenues</th>
              <th className="right">Net à payer</th>
              <th />
            </>
          }
          renderRow={(payslip) => <PayslipCells payslip={payslip} onPrint={onPrint} />}
        />
      )}
    </div>
  );
}

interface PayslipCellsProps {
  payslip: SqlRow;
  onPrint?: (payslip: SqlRow) => void;
}

const PayslipCells = memo(function PayslipCells({ payslip, onPrint }: PayslipCellsProps) {
  return (
    <>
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
          <button type="button" title="PDF" aria-label={`PDF du bulletin ${payslip.reference}`} onClick={() => onPrint(payslip)}>
            <FileDown />
          </button>
        )}
      </td>
    </>
  );
});
