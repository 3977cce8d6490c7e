// The expense form's categories, its blank draft and the rows it writes.

import type { SqlStatement } from "../db/access";
import { roundMoney } from "../db/money";
import { readNumberField, type NumberRules } from "../shell/controls/NumberField";

export const expenseCategories = [
  "Fonctionnement",
  "Loyer",
  "Électricité / eau",
  "Salaire",
  "Transport",
  "Entretien",
  "Impôts et taxes",
  "Autre",
] as const;

export interface ExpenseDraft {
  date: string;
  category: string;
  label: string;
  amount: string;
  notes: string;
}

export interface Expense {
  id: number;
  date: string;
  category: string;
  label: string;
  amount: number;
  notes: string | null;
}

export function blankExpense(today: string): ExpenseDraft {
  return { date: today, category: "Fonctionnement", label: "", amount: "", notes: "" };
}

export function expenseTotal(expenses: readonly Expense[]): number {
  return roundMoney(expenses.reduce((sum, expense) => sum + expense.amount, 0));
}

export const expenseAmountLabel = "Montant (Ar)";
export const expenseAmountRules: NumberRules = { min: 0, step: 1, required: true, amount: true };

export type ExpenseStatement = { ok: true; statement: SqlStatement } | { ok: false; message: string };

// Notes are kept exactly as typed; only the label is trimmed.
export function expenseStatement(draft: ExpenseDraft): ExpenseStatement {
  const read = readNumberField(expenseAmountLabel, draft.amount, expenseAmountRules);
  if (!read.ok) return read;
  return {
    ok: true,
    statement: {
      sql: "INSERT INTO expenses(date,category,label,amount,notes) VALUES ($1,$2,$3,$4,$5)",
      params: [draft.date, draft.category, draft.label.trim(), roundMoney(read.value ?? 0), draft.notes],
    },
  };
}

export function deleteExpenseQuestion(expense: Pick<Expense, "label">): string {
  return `Supprimer la dépense « ${expense.label} » ?`;
}
