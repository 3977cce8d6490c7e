import { Trash2 } from "lucide-react";
import { formatDate, formatMoney } from "../db/format";
import { EmptyState } from "../shell/controls/EmptyState";
import type { Expense } from "./expenseRules";

export interface ExpensesPanelProps {
  expenses: readonly Expense[];
  onDelete: (expense: Expense) => void;
}

export function ExpensesPanel({ expenses, onDelete }: ExpensesPanelProps) {
  return (
    <section className="panel">
      <div className="table-wrap">
        <table>
          <thead>
            <tr>
              <th>Date</th>
              <th>Catégorie</th>
              <th>Libellé</th>
              <th>Note</th>
              <th className="right">Montant</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {expenses.map((expense) => (
              <tr key={expense.id}>
                <td>{formatDate(expense.date)}</td>
                <td>
                  <span className="badge neutral">{expense.category}</span>
                </td>
                <td>
                  <b>{expense.label}</b>
                </td>
                <td>{expense.notes ? expense.notes : "—"}</td>
                <td className="right">
                  <b>{formatMoney(expense.amount)}</b>
                </td>
                <td>
                  <button type="button" className="icon-btn red" title="Supprimer" onClick={() => onDelete(expense)}>
                    <Trash2 size={16} />
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {expenses.length === 0 && <EmptyState text="Aucune dépense enregistrée." />}
    </section>
  );
}
