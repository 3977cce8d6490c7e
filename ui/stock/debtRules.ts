// Open debts (unpaid sales and manual debts), their payments and the entry of
// a manual debt: what is read, what is checked and the batch each writes.

import type { SqlStatement } from "../db/access";
import { roundMoney } from "../db/money";
import { typedText } from "../db/numbers";
import { readNumberField, type NumberRules } from "../shell/controls/NumberField";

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
  amount: string;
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

// In cents: a sale stored with a float leftover (paid 999.8999…) is settled.
export const openDebtsSql = [
  "SELECT 'sale' debt_source,s.id,s.reference,s.customer_id,s.date,'Vente flash' description,s.total,s.paid,s.status,s.notes,c.name customer,c.phone",
  "FROM sales s LEFT JOIN customers c ON c.id=s.customer_id WHERE ROUND(s.total*100)>ROUND(s.paid*100)",
  "UNION ALL",
  "SELECT 'manual' debt_source,d.id,d.reference,d.customer_id,d.date,d.description,d.amount total,d.paid,d.status,d.notes,c.name customer,c.phone",
  "FROM customer_debts d JOIN customers c ON c.id=d.customer_id WHERE ROUND(d.amount*100)>ROUND(d.paid*100)",
  "ORDER BY date ASC",
].join("\n");

export function debtRemainder(debt: Pick<OpenDebt, "total" | "paid">): number {
  return roundMoney(debt.total - debt.paid);
}

export function openDebtTotal(debts: readonly OpenDebt[]): number {
  return roundMoney(debts.reduce((sum, debt) => sum + debtRemainder(debt), 0));
}

// The line under the origin badge: a manual debt's own reason only.
export function debtDescriptionLine(debt: OpenDebt): string | null {
  const text = debt.description ?? "";
  return text === "" || text === "Vente flash" ? null : text;
}

export function startDebtPayment(debt: OpenDebt, today: string): DebtPaymentDraft {
  return { ...debt, amount: typedText(debtRemainder(debt)), date: today, method: "Espèces", notes: "" };
}

export const paymentAmountLabel = "Montant (Ar)";

const centRules: NumberRules = { step: 0.01, amount: true };

// Any cent up to the remainder shown, so a remainder of 0,50 can be paid.
export function paymentRules(debt: Pick<OpenDebt, "total" | "paid">): NumberRules {
  const remainder = debtRemainder(debt);
  return { min: Math.min(1, remainder), max: remainder, ...centRules, required: true };
}

export type PaymentReading = { ok: true; amount: number } | { ok: false; message: string };

// What is typed, to the cent, never more than the remainder the page shows;
// an emptied field gives 0.
export function cappedPayment(draft: DebtPaymentDraft): PaymentReading {
  const read = readNumberField(paymentAmountLabel, draft.amount, centRules);
  if (!read.ok) return read;
  return { ok: true, amount: roundMoney(Math.min(read.value ?? 0, debtRemainder(draft))) };
}

// Compared in whole cents, so 333.3 + 666.6 settles 999.9: the remainder
// shown, once paid, sets paid to the total itself.
function settledRaise(table: string, totalColumn: string): string {
  const reaches = `ROUND((paid+$1)*100)>=ROUND(${totalColumn}*100)`;
  return [
    `UPDATE ${table} SET paid=CASE WHEN ${reaches} THEN ${totalColumn} ELSE ROUND(paid+$1,2) END,`,
    `status=CASE WHEN ${reaches} THEN 'Payée' ELSE 'Crédit' END`,
    `WHERE id=$2 AND ROUND((paid+$1)*100)<=ROUND(${totalColumn}*100)`,
  ].join(" ");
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
      { sql: settledRaise("customer_debts", "amount"), params: [amount, draft.id], minRowsAffected: 1 },
    ];
  }
  return [
    {
      sql: "INSERT INTO credit_payments(sale_id,date,amount,payment_method,notes) VALUES ($1,$2,$3,$4,$5)",
      params: [draft.id, ...details],
    },
    { sql: settledRaise("sales", "total"), params: [amount, draft.id], minRowsAffected: 1 },
  ];
}

export function blankManualDebt(today: string): ManualDebtDraft {
  return { customer_id: "", date: today, description: "", amount: "", paid: "0", notes: "" };
}

export const debtAmountLabel = "Montant total (Ar)";
export const depositLabel = "Acompte déjà reçu (Ar)";
export const wholeAriary: NumberRules = { step: 1, amount: true };

export type ManualDebtReading = { ok: true; amount: number; deposit: number } | { ok: false; message: string };

// The amounts as typed (0 when empty), or the first rule the draft breaks, in
// the order the user is told.
export function readManualDebt(draft: ManualDebtDraft): ManualDebtReading {
  if (draft.customer_id === "") return { ok: false, message: "Choisissez le client concerné par la dette." };
  const amountRead = readNumberField(debtAmountLabel, draft.amount, wholeAriary);
  if (!amountRead.ok) return amountRead;
  const amount = roundMoney(amountRead.value ?? 0);
  if (amount <= 0) return { ok: false, message: "Le montant de la dette doit être supérieur à zéro." };
  const depositRead = readNumberField(depositLabel, draft.paid, wholeAriary);
  if (!depositRead.ok) return depositRead;
  const deposit = roundMoney(depositRead.value ?? 0);
  if (deposit >= amount) {
    return { ok: false, message: "L'acompte doit être positif ou nul et rester inférieur au montant de la dette." };
  }
  return { ok: true, amount, deposit };
}

// The deposit goes into the debt's own paid; it is not a payment row.
export function manualDebtStatement(
  draft: ManualDebtDraft,
  amounts: { amount: number; deposit: number },
  reference: string,
): SqlStatement {
  return {
    sql: "INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid,status,notes) VALUES ($1,$2,$3,$4,$5,$6,$7,$8)",
    params: [
      reference,
      Number(draft.customer_id),
      draft.date,
      draft.description.trim(),
      amounts.amount,
      amounts.deposit,
      "Crédit",
      draft.notes.trim(),
    ],
  };
}
