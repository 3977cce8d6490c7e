import { Banknote, CircleCheck } from "lucide-react";
import { formatDate, formatMoney } from "../db/format";
import { Button } from "../shell/controls/Button";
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

export function DebtsPanel({ debts, onCollect }: DebtsPanelProps) {
  return (
    <section className="panel">
      <div className="table-wrap">
        <table>
          <thead>
            <tr>
              <th>Référence</th>
              <th>Origine</th>
              <th>Client</th>
              <th>Date</th>
              <th className="right">Total</th>
              <th className="right">Payé</th>
              <th className="right">Reste</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {debts.map((debt) => (
              <tr key={`${debt.debt_source}-${debt.id}`}>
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
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {debts.length === 0 && (
        <div className="ok-state large">
          <CircleCheck size={18} /> Aucun crédit client en attente.
        </div>
      )}
    </section>
  );
}
