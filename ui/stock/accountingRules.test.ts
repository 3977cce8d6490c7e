import { describe, expect, it } from "vitest";
import {
  blankManualDebt,
  cappedPayment,
  debtDescriptionLine,
  manualDebtProblem,
  manualDebtStatement,
  openDebtTotal,
  paymentStatements,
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
  it("start from the remainder, today, cash and no note", () => {
    expect(startDebtPayment(sale, "2026-12-17")).toMatchObject({ amount: 6000, date: "2026-12-17", method: "Espèces", notes: "" });
  });

  it.each([
    ["6000", 6000],
    ["9000", 6000],
    ["2500", 2500],
    ["", 0],
    ["-5", -5],
  ])("a typed amount %j is recorded as %d", (typed, amount) => {
    expect(cappedPayment({ ...startDebtPayment(sale, "2026-12-17"), amount: typed })).toBe(amount);
  });

  it.each([
    [sale, "credit_payments(sale_id", "UPDATE sales SET paid=paid+$1,status=CASE WHEN paid+$2>=total THEN 'Payée' ELSE 'Crédit' END WHERE id=$3 AND paid+$1<=total"],
    [manual, "debt_payments(debt_id", "UPDATE customer_debts SET paid=paid+$1,status=CASE WHEN paid+$2>=amount THEN 'Payée' ELSE 'Crédit' END WHERE id=$3 AND paid+$1<=amount"],
  ])("for %j: the payment row and the guarded raise", (debt, insertInto, update) => {
    const draft = { ...startDebtPayment(debt, "2026-12-17"), method: "Virement" };
    const [insert, raise] = paymentStatements(draft, 1500);
    expect(insert.sql).toBe(`INSERT INTO ${insertInto},date,amount,payment_method,notes) VALUES ($1,$2,$3,$4,$5)`);
    expect(insert.params).toEqual([debt.id, "2026-12-17", 1500, "Virement", ""]);
    expect(insert.minRowsAffected).toBeUndefined();
    expect(raise).toEqual({ sql: update, params: [1500, 1500, debt.id], minRowsAffected: 1 });
  });
});

describe("manual debts", () => {
  const draft = (change: Partial<ReturnType<typeof blankManualDebt>>) => ({ ...blankManualDebt("2026-12-17"), ...change });

  it("start blank with today and a deposit of 0", () => {
    expect(blankManualDebt("2026-12-17")).toEqual({ customer_id: "", date: "2026-12-17", description: "", amount: "", paid: "0", notes: "" });
  });

  it.each([
    [{ amount: "1000" }, "Choisissez le client concerné par la dette."],
    [{ customer_id: "2", amount: "" }, "Le montant de la dette doit être supérieur à zéro."],
    [{ customer_id: "2", amount: "0", paid: "-1" }, "Le montant de la dette doit être supérieur à zéro."],
    [{ customer_id: "2", amount: "10000", paid: "10000" }, "L'acompte doit être positif ou nul et rester inférieur au montant de la dette."],
    [{ customer_id: "2", amount: "10000", paid: "-1" }, "L'acompte doit être positif ou nul et rester inférieur au montant de la dette."],
    [{ customer_id: "2", amount: "10000", paid: "0" }, null],
    [{ customer_id: "2", amount: "10000", paid: "" }, null],
    [{ customer_id: "2", amount: "10000", paid: "2500" }, null],
  ])("%j: %j", (change, problem) => {
    expect(manualDebtProblem(draft(change))).toBe(problem);
  });

  it("stores the deposit as paid, trimmed texts and the status Crédit", () => {
    const statement = manualDebtStatement(
      draft({ customer_id: "2", amount: "10000", paid: "2500", description: "   ", notes: " n " }),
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
      sql: "INSERT INTO expenses(date,category,label,amount,notes) VALUES ($1,$2,$3,$4,$5)",
      params: ["2026-01-05", "Loyer", "Loyer janvier", 0, " tel quel "],
    });
  });

  it("sum every amount and ask with the label between guillemets", () => {
    const rows = [{ id: 1, date: "2020-01-01", category: "Autre", label: "A", amount: 1500, notes: "" }, { id: 2, date: "2026-01-01", category: "Autre", label: "B", amount: 0, notes: null }];
    expect(expenseTotal(rows)).toBe(1500);
    expect(deleteExpenseQuestion({ label: "Loyer" })).toBe("Supprimer la dépense « Loyer » ?");
  });
});
