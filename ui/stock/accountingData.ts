// The accounting page's reads and writes: each save is one transaction of
// the write queue.

import { selectRows, writeBatch, writeOne } from "../db/access";
import { makeReference } from "../db/format";
import { askOkCancel } from "../platform";
import {
  cappedPayment,
  manualDebtStatement,
  openDebtsSql,
  readManualDebt,
  paymentStatements,
  type DebtPaymentDraft,
  type ManualDebtDraft,
  type OpenDebt,
} from "./debtRules";
import { deleteExpenseQuestion, expenseStatement, type Expense, type ExpenseDraft } from "./expenseRules";
import type { SaveOutcome } from "../shell/controls/saveOutcome";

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

// A capped amount of 0 or less is nothing to record.
export async function savePayment(draft: DebtPaymentDraft): Promise<SaveOutcome> {
  const read = cappedPayment(draft);
  if (!read.ok) return { kind: "refused", message: read.message };
  if (!(read.amount > 0)) return { kind: "nothing" };
  await writeBatch(paymentStatements(draft, read.amount));
  return { kind: "stored", message: "Paiement du crédit enregistré." };
}

export async function saveManualDebt(draft: ManualDebtDraft): Promise<SaveOutcome> {
  const read = readManualDebt(draft);
  if (!read.ok) return { kind: "refused", message: read.message };
  const { sql, params } = manualDebtStatement(draft, read, makeReference("DET"));
  await writeOne(sql, params);
  return { kind: "stored", message: "Dette client enregistrée dans la comptabilité." };
}

export async function saveExpense(draft: ExpenseDraft): Promise<SaveOutcome> {
  const built = expenseStatement(draft);
  if (!built.ok) return { kind: "refused", message: built.message };
  await writeOne(built.statement.sql, built.statement.params);
  return { kind: "stored", message: "Dépense enregistrée dans SQLite." };
}

// False when the user does not confirm; a row already gone is no failure.
export async function removeExpense(expense: Expense): Promise<boolean> {
  const confirmed = await askOkCancel(deleteExpenseQuestion(expense), { title: "MESSAGE IMPORTANT", kind: "warning" });
  if (!confirmed) return false;
  await writeOne("DELETE FROM expenses WHERE id=$1", [expense.id]);
  return true;
}
