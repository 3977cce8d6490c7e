import { memo } from "react";
import { Trash2 } from "lucide-react";
import { formatDate, formatMoney } from "../db/format";
import { EmptyState } from "../shell/controls/EmptyState";
import { VirtualTable } from "../shell/controls/VirtualTable";
import type { Expense } from "./expenseRules";

export interface ExpensesPanelProps {
  expenses: readonly Expense[];
  // A deletion (or another write of the page) is under way.
  busy: boolean;
  onDelete: (expense: Expense) => void;
}

interface ExpenseCellsProps {
  expense: Expense;
  busy: boolean;
  onDelete: (expense: Expense) => void;
}

const ExpenseCells = memo(function ExpenseCells({ expense, busy, onDelete }: ExpenseCellsProps) {
  return (
    <>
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
        <button
          type="button"
          className="icon-btn red"
          title="Supprimer"
          aria-label="Supprimer"
          disabled={busy}
          aria-busy={busy || undefined}
          onClick={() => onDelete(expense)}
        >
          <Trash2 size={16} />
        </button>
      </td>
    </>
  );
});

const header = (
  <>
    <th>Date</th>
    <th>Catégorie</th>
    <th>Libellé</th>
    <th>Note</th>
    <th className="right">Montant</th>
    <th />
  </>
);

export function ExpensesPanel({ expenses, busy, onDelete }: ExpensesPanelProps) {
  return (
    <section className="panel">
      <VirtualTable
        label="Dépenses"
        className="table-wrap"
        rows={expenses}
        rowKey={(expense) => expense.id}
        header={header}
        renderRow={(expense) => <ExpenseCells expense={expense} busy={busy} onDelete={onDelete} />}
      />
      {expenses.length === 0 && <EmptyState text="Aucune dépense enregistrée." />}
    </section>
  );
}
