// Open debts (unpaid sales and manual debts), their payments and the entry of
// a manual debt: what is read, what is checked and the batch each writes.

import type { SqlStatement } from "../db/access";
import { parseNumber } from "../db/errors";

export interface OpenDebt {
  debt_source: "sale" | "manual";
  id: number;
  reference: string;
  customer_id: number | null;
  date: string;
  description: string;
  total: number;
  paid: number;
  status: string | null;
  notes: string | null;
  customer: string | null;
  phone: string | null;
}

export interface DebtPaymentDraft extends OpenDebt {
  amount: string | number;
  date: string;
  method: string;
  notes: string;
}

export interface ManualDebtDraft {
  customer_id: string;
  date: string;
  description: string;
  amount: string;
  paid: string;
  notes: string;
}

export const debtPaymentMethods = ["Espèces", "Mobile Money", "Virement", "Carte"] as const;

export const openDebtsSql = [
  "SELECT 'sale' debt_source,s.id,s.reference,s.customer_id,s.date,'Vente flash' description,s.total,s.paid,s.status,s.notes,c.name customer,c.phone",
  "FROM sales s LEFT JOIN customers c ON c.id=s.customer_id WHERE s.total>s.paid",
  "UNION ALL",
  "SELECT 'manual' debt_source,d.id,d.reference,d.customer_id,d.date,d.description,d.amount total,d.paid,d.status,d.notes,c.name customer,c.phone",
  "FROM customer_debts d JOIN customers c ON c.id=d.customer_id WHERE d.amount>d.paid",
  "ORDER BY date ASC",
].join("\n");

export function debtRemainder(debt: Pick<OpenDebt, "total" | "paid">): number {
  return debt.total - debt.paid;
}

export function openDebtTotal(debts: readonly OpenDebt[]): number {
  return debts.reduce((sum, debt) => sum + debtRemainder(debt), 0);
}

// The line under the origin badge: a manual debt's own reason only.
export function debtDescriptionLine(debt: OpenDebt): string | null {
  const text = debt.description ?? "";
  return text === "" || text === "Vente flash" ? null : text;
}

export function startDebtPayment(debt: OpenDebt, today: string): DebtPaymentDraft {
  return { ...debt, amount: debtRemainder(debt), date: today, method: "Espèces", notes: "" };
}

// What is typed, never more than the remainder the page shows.
export function cappedPayment(draft: DebtPaymentDraft): number {
  return Math.min(parseNumber(draft.amount), debtRemainder(draft));
}

// The payment row and the debt's guarded raise, as one batch: the UPDATE
// changes no row when the stored paid plus this amount would pass the total.
export function paymentStatements(draft: DebtPaymentDraft, amount: number): SqlStatement[] {
  const details = [draft.date, amount, draft.method, draft.notes ?? ""];
  if (draft.debt_source === "manual") {
    return [
      {
        sql: "INSERT INTO debt_payments(debt_id,date,amount,payment_method,notes) VALUES ($1,$2,$3,$4,$5)",
        params: [draft.id, ...details],
      },
      {
        sql: "UPDATE customer_debts SET paid=paid+$1,status=CASE WHEN paid+$2>=amount THEN 'Payée' ELSE 'Crédit' END WHERE id=$3 AND paid+$1<=amount",
        params: [amount, amount, draft.id],
        minRowsAffected: 1,
      },
    ];
  }
  return [
    {
      sql: "INSERT INTO credit_payments(sale_id,date,amount,payment_method,notes) VALUES ($1,$2,$3,$4,$5)",
      params: [draft.id, ...details],
    },
    {
      sql: "UPDATE sales SET paid=paid+$1,status=CASE WHEN paid+$2>=total THEN 'Payée' ELSE 'Crédit' END WHERE id=$3 AND paid+$1<=total",
      params: [amount, amount, draft.id],
      minRowsAffected: 1,
    },
  ];
}

export function blankManualDebt(today: string): ManualDebtDraft {
  return { customer_id: "", date: today, description: "", amount: "", paid: "0", notes: "" };
}

// The first rule the draft breaks, in the order the user is told, or null.
export function manualDebtProblem(draft: ManualDebtDraft): string | null {
  const amount = parseNumber(draft.amount);
  const deposit = parseNumber(draft.paid);
  if (draft.customer_id === "") return "Choisissez le client concerné par la dette.";
  if (amount <= 0) return "Le montant de la dette doit être supérieur à zéro.";
  if (deposit < 0 || deposit >= amount) {
    return "L'acompte doit être positif ou nul et rester inférieur au montant de la dette.";
  }
  return null;
}

// The deposit goes into the debt's own paid; it is not a payment row.
export function manualDebtStatement(draft: ManualDebtDraft, reference: string): SqlStatement {
  return {
    sql: "INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid,status,notes) VALUES ($1,$2,$3,$4,$5,$6,$7,$8)",
    params: [
      reference,
      Number(draft.customer_id),
      draft.date,
      draft.description.trim(),
      parseNumber(draft.amount),
      parseNumber(draft.paid),
      "Crédit",
      draft.notes.trim(),
    ],
  };
}
