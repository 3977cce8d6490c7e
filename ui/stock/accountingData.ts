// The accounting page's reads and writes: each save is one transaction of
// the write queue.

import { selectRows, writeBatch, writeOne } from "../db/access";
import { makeReference } from "../db/format";
import { askOkCancel } from "../platform";
import {
  cappedPayment,
  manualDebtStatement,
  openDebtsSql,
  paymentStatements,
  type DebtPaymentDraft,
  type ManualDebtDraft,
  type OpenDebt,
} from "./debtRules";
import { deleteExpenseQuestion, expenseStatement, type Expense, type ExpenseDraft } from "./expenseRules";

export interface Customer {
  id: number;
  name: string;
  phone: string | null;
}

export interface AccountingLists {
  debts: OpenDebt[];
  customers: Customer[];
  expenses: Expense[];
}

// The three reads together: one failure and no list changes.
export async function loadAccounting(): Promise<AccountingLists> {
  const [debts, customers, expenses] = await Promise.all([
    selectRows<OpenDebt>(openDebtsSql),
    selectRows<Customer>("SELECT * FROM customers ORDER BY name"),
    selectRows<Expense>("SELECT * FROM expenses ORDER BY date DESC,id DESC"),
  ]);
  return { debts, customers, expenses };
}

// False when the capped amount is nothing to record.
export async function savePayment(draft: DebtPaymentDraft): Promise<boolean> {
  const amount = cappedPayment(draft);
  if (!(amount > 0)) return false;
  await writeBatch(paymentStatements(draft, amount));
  return true;
}

export async function saveManualDebt(draft: ManualDebtDraft): Promise<void> {
  const { sql, params } = manualDebtStatement(draft, makeReference("DET"));
  await writeOne(sql, params);
}

export async function saveExpense(draft: ExpenseDraft): Promise<void> {
  const { sql, params } = expenseStatement(draft);
  await writeOne(sql, params);
}

// False when the user does not confirm; a row already gone is no failure.
export async function removeExpense(expense: Expense): Promise<boolean> {
  const confirmed = await askOkCancel(deleteExpenseQuestion(expense), { title: "MESSAGE IMPORTANT", kind: "warning" });
  if (!confirmed) return false;
  await writeOne("DELETE FROM expenses WHERE id=$1", [expense.id]);
  return true;
}
