import { describe, expect, it } from "vitest";
import {
  blankManualDebt,
  cappedPayment,
  debtDescriptionLine,
  manualDebtStatement,
  openDebtTotal,
  paymentRules,
  paymentStatements,
  readManualDebt,
  startDebtPayment,
  type OpenDebt,
} from "./debtRules";
import { blankExpense, deleteExpenseQuestion, expenseStatement, expenseTotal } from "./expenseRules";

const sale: OpenDebt = {
  debt_source: "sale",
  id: 7,
  reference: "VTE-1",
  customer_id: null,
  date: "2025-03-10",
  description: "Vente flash",
  total: 10000,
  paid: 4000,
  status: "Crédit",
  notes: "au comptoir",
  customer: null,
  phone: null,
};
const manual: OpenDebt = { ...sale, debt_source: "manual", id: 3, reference: "DET-1", description: "Commande", total: 5000, paid: 1000 };

describe("open debts", () => {
  it("sums the remainders", () => {
    expect(openDebtTotal([sale, manual])).toBe(10000);
    expect(openDebtTotal([])).toBe(0);
  });

  it.each([
    ["Commande", "Commande"],
    ["", null],
    ["Vente flash", null],
  ])("a description %j shows the line %j", (description, line) => {
    expect(debtDescriptionLine({ ...manual, description })).toBe(line);
  });
});

describe("payments", () => {
  it("start from the remainder as typed, today, cash and no note", () => {
    expect(startDebtPayment(sale, "2026-12-17")).toMatchObject({ amount: "6000", date: "2026-12-17", method: "Espèces", notes: "" });
    expect(startDebtPayment({ ...sale, total: 999.9, paid: 333.3 }, "2026-12-17").amount).toBe("666,6");
  });

  it.each([
    ["6000", { ok: true, amount: 6000 }],
    ["6 000", { ok: true, amount: 6000 }],
    ["9000", { ok: true, amount: 6000 }],
    ["2500,5", { ok: true, amount: 2500.5 }],
    ["", { ok: true, amount: 0 }],
    ["abc", { ok: false, message: "Montant (Ar) : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["-5", { ok: false, message: "Montant (Ar) : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["0,505", { ok: false, message: "Montant (Ar) : au plus 2 décimales" }],
  ])("a typed amount %j reads %j", (typed, reading) => {
    expect(cappedPayment({ ...startDebtPayment(sale, "2026-12-17"), amount: typed })).toEqual(reading);
  });

  it.each([
    [{ total: 10000, paid: 4000 }, { min: 1, max: 6000 }],
    [{ total: 1000.5, paid: 1000 }, { min: 0.5, max: 0.5 }],
    [{ total: 999.9, paid: 333.3 }, { min: 1, max: 666.6 }],
  ])("a debt of %j takes any cent from %j", (debt, bounds) => {
    expect(paymentRules(debt)).toEqual({ ...bounds, step: 0.01, required: true, amount: true });
  });

  it.each([
    [sale, "credit_payments(sale_id", "sales", "total"],
    [manual, "debt_payments(debt_id", "customer_debts", "amount"],
  ])("for %j: the payment row and the raise guarded in cents", (debt, insertInto, table, total) => {
    const draft = { ...startDebtPayment(debt, "2026-12-17"), method: "Virement" };
    const [insert, raise] = paymentStatements(draft, 1500);
    expect(insert.sql).toBe(`INSERT INTO ${insertInto},date,amount,payment_method,notes) VALUES ($1,$2,$3,$4,$5)`);
    expect(insert.params).toEqual([debt.id, "2026-12-17", 1500, "Virement", ""]);
    expect(insert.minRowsAffected).toBeUndefined();
    const reaches = `ROUND((paid+$1)*100)>=ROUND(${total}*100)`;
    expect(raise).toEqual({
      sql:
        `UPDATE ${table} SET paid=CASE WHEN ${reaches} THEN ${total} ELSE ROUND(paid+$1,2) END, ` +
        `status=CASE WHEN ${reaches} THEN 'Payée' ELSE 'Crédit' END WHERE id=$2 AND ROUND((paid+$1)*100)<=ROUND(${total}*100)`,
      params: [1500, debt.id],
      minRowsAffected: 1,
    });
  });
});

describe("manual debts", () => {
  const draft = (change: Partial<ReturnType<typeof blankManualDebt>>) => ({ ...blankManualDebt("2026-12-17"), ...change });

  it("start blank with today and a deposit of 0", () => {
    expect(blankManualDebt("2026-12-17")).toEqual({ customer_id: "", date: "2026-12-17", description: "", amount: "", paid: "0", notes: "" });
  });

  const depositRule = "L'acompte doit être positif ou nul et rester inférieur au montant de la dette.";
  it.each([
    [{ amount: "1000" }, { ok: false, message: "Choisissez le client concerné par la dette." }],
    [{ customer_id: "2", amount: "" }, { ok: false, message: "Le montant de la dette doit être supérieur à zéro." }],
    [{ customer_id: "2", amount: "0", paid: "-1" }, { ok: false, message: "Le montant de la dette doit être supérieur à zéro." }],
    [{ customer_id: "2", amount: "10 000", paid: "10000" }, { ok: false, message: depositRule }],
    [{ customer_id: "2", amount: "10000", paid: "-1" }, { ok: false, message: "Acompte déjà reçu (Ar) : nombre illisible (ex. 5 000 ou 12,5)" }],
    [{ customer_id: "2", amount: "5 000abc" }, { ok: false, message: "Montant total (Ar) : nombre illisible (ex. 5 000 ou 12,5)" }],
    [{ customer_id: "2", amount: "10000", paid: "0" }, { ok: true, amount: 10000, deposit: 0 }],
    [{ customer_id: "2", amount: "10000", paid: "" }, { ok: true, amount: 10000, deposit: 0 }],
    [{ customer_id: "2", amount: "10 000", paid: "2 500" }, { ok: true, amount: 10000, deposit: 2500 }],
  ])("%j: %j", (change, reading) => {
    expect(readManualDebt(draft(change))).toEqual(reading);
  });

  it("stores the deposit as paid, trimmed texts and the status Crédit", () => {
    const statement = manualDebtStatement(
      draft({ customer_id: "2", amount: "10000", paid: "2500", description: "   ", notes: " n " }),
      { amount: 10000, deposit: 2500 },
      "DET-X",
    );
    expect(statement.params).toEqual(["DET-X", 2, "2026-12-17", "", 10000, 2500, "Crédit", "n"]);
  });
});

describe("expenses", () => {
  it("start as Fonctionnement on today", () => {
    expect(blankExpense("2026-12-17")).toEqual({ date: "2026-12-17", category: "Fonctionnement", label: "", amount: "", notes: "" });
  });

  it("store a trimmed label, the amount as a number and the notes as typed", () => {
    const statement = expenseStatement({ date: "2026-01-05", category: "Loyer", label: "  Loyer janvier ", amount: "0", notes: " tel quel " });
    expect(statement).toEqual({
      ok: true,
      statement: {
        sql: "INSERT INTO expenses(date,category,label,amount,notes) VALUES ($1,$2,$3,$4,$5)",
        params: ["2026-01-05", "Loyer", "Loyer janvier", 0, " tel quel "],
      },
    });
  });

  it.each([
    ["262 680", { ok: true }],
    ["12,5", { ok: false, message: "Montant (Ar) : nombre entier attendu" }],
    ["4000abc", { ok: false, message: "Montant (Ar) : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["", { ok: false, message: "Montant (Ar) : valeur obligatoire" }],
  ])("an amount typed %j gives %j", (amount, outcome) => {
    expect(expenseStatement({ ...blankExpense("2026-01-05"), label: "Taxi", amount })).toMatchObject(outcome);
  });

  it("sum every amount and ask with the label between guillemets", () => {
    const rows = [{ id: 1, date: "2020-01-01", category: "Autre", label: "A", amount: 1500, notes: "" }, { id: 2, date: "2026-01-01", category: "Autre", label: "B", amount: 0, notes: null }];
    expect(expenseTotal(rows)).toBe(1500);
    expect(deleteExpenseQuestion({ label: "Loyer" })).toBe("Supprimer la dépense « Loyer » ?");
  });
});
