import { memo } from "react";
import { Banknote, CircleCheck } from "lucide-react";
import { formatDate, formatMoney } from "../db/format";
import { Button } from "../shell/controls/Button";
import { VirtualTable } from "../shell/controls/VirtualTable";
import { debtDescriptionLine, debtRemainder, type OpenDebt } from "./debtRules";

export interface DebtsPanelProps {
  debts: readonly OpenDebt[];
  onCollect: (debt: OpenDebt) => void;
}

function OriginCell({ debt }: { debt: OpenDebt }) {
  const line = debtDescriptionLine(debt);
  return (
    <td>
      <span className="badge neutral">{debt.debt_source === "manual" ? "Saisie manuelle" : "Vente flash"}</span>
      {line !== null && <span className="cell-sub">{line}</span>}
    </td>
  );
}

const DebtCells = memo(function DebtCells({ debt, onCollect }: { debt: OpenDebt; onCollect: (debt: OpenDebt) => void }) {
  return (
    <>
      <td>
        <b>{debt.reference}</b>
      </td>
      <OriginCell debt={debt} />
      <td>
        <b>{debt.customer ?? "Client non défini"}</b>
        {debt.phone !== null && <span className="cell-sub">{debt.phone}</span>}
      </td>
      <td>{formatDate(debt.date)}</td>
      <td className="right">{formatMoney(debt.total)}</td>
      <td className="right">{formatMoney(debt.paid)}</td>
      <td className="right">
        <b className="text-danger">{formatMoney(debtRemainder(debt))}</b>
      </td>
      <td>
        <Button variant="tiny" icon={Banknote} type="button" onClick={() => onCollect(debt)}>
          Encaisser
        </Button>
      </td>
    </>
  );
});

const header = (
  <>
    <th>Référence</th>
    <th>Origine</th>
    <th>Client</th>
    <th>Date</th>
    <th className="right">Total</th>
    <th className="right">Payé</th>
    <th className="right">Reste</th>
    <th />
  </>
);

export function DebtsPanel({ debts, onCollect }: DebtsPanelProps) {
  return (
    <section className="panel">
      <VirtualTable
        label="Crédits clients"
        className="table-wrap"
        rows={debts}
        rowKey={(debt) => `${debt.debt_source}-${debt.id}`}
        header={header}
        renderRow={(debt) => <DebtCells debt={debt} onCollect={onCollect} />}
      />
      {debts.length === 0 && (
        <div className="ok-state large">
          <CircleCheck size={18} /> Aucun crédit client en attente.
        </div>
      )}
    </section>
  );
}
