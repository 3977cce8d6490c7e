// Open debts, payments, manual debts and expenses on the real host.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";

// Each test opens and seeds a new database: slow on a busy machine.

let host: TestHost;

beforeEach(async () => {
  host = await startTestHost();
});

afterEach(async () => {
  await host.close();
});

const changedData = "L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.";

async function freshPage() {
  vi.resetModules();
  const access = await import("../db/access");
  const data = await import("./accountingData");
  const debts = await import("./debtRules");
  return { ...access, ...data, ...debts };
}

// A sale of 10,000 with 4,000 paid (its customer since gone) and a manual debt
// of 5,000 with a deposit of 1,000.
async function twoDebts(page: Awaited<ReturnType<typeof freshPage>>) {
  const [, , , sale] = await page.writeBatch([
    { sql: "INSERT INTO customers(name,phone) VALUES ($1,$2)", params: ["Rabe", "034 11"] },
    { sql: "INSERT INTO customers(name) VALUES ($1)", params: ["Parti"] },
    { sql: "DELETE FROM customers WHERE name='Parti'", params: [] },
    {
      sql: "INSERT INTO sales(reference,customer_id,date,total,paid,status) VALUES ('VTE-1',$1,'2025-03-10',10000,4000,'Crédit')",
      params: [page.lastInsertIdRef(1)],
    },
  ]);
  const [customer] = (await page.loadAccounting()).customers;
  await page.saveManualDebt({ customer_id: String(customer.id), date: "2025-03-02", description: " Commande livrée ", amount: "5000", paid: "1000", notes: "" });
  return { saleId: sale.lastInsertId, customer };
}

describe("open debts", () => {
  it("lists the manual debt and the unpaid sale by date, with its deposit and no payment row", async () => {
    const page = await freshPage();
    const { customer } = await twoDebts(page);
    const { debts } = await page.loadAccounting();
    expect(debts).toMatchObject([
      { debt_source: "manual", customer_id: customer.id, description: "Commande livrée", total: 5000, paid: 1000, status: "Crédit", customer: "Rabe", phone: "034 11" },
      { debt_source: "sale", reference: "VTE-1", description: "Vente flash", total: 10000, paid: 4000, customer: null, phone: null },
    ]);
    expect(debts[0].reference).toMatch(/^DET-/);
    expect(page.openDebtTotal(debts)).toBe(10000);
    expect(await page.selectRows("SELECT COUNT(*) n FROM debt_payments")).toEqual([{ n: 0 }]);
  });

  it.each([
    ["sale", 6000, { paid: 10000, status: "Payée" }, "credit_payments", 1],
    ["manual", 1000, { paid: 2000, status: "Crédit" }, "debt_payments", 2],
  ])("a payment on the %s of %d raises paid and writes one payment row", async (source, amount, stored, table, left) => {
    const page = await freshPage();
    await twoDebts(page);
    const debt = (await page.loadAccounting()).debts.find((row) => row.debt_source === source);
    if (!debt) throw new Error("debt missing");
    const draft = { ...page.startDebtPayment(debt, "2026-12-17"), amount: String(amount), method: "Mobile Money" };
    expect(await page.savePayment(draft)).toEqual({ kind: "stored", message: "Paiement du crédit enregistré." });
    const own = source === "sale" ? "SELECT paid,status FROM sales" : "SELECT paid,status FROM customer_debts";
    expect(await page.selectRows(own)).toEqual([stored]);
    expect(await page.selectRows(`SELECT date,amount,payment_method,notes FROM ${table}`)).toEqual([
      { date: "2026-12-17", amount, payment_method: "Mobile Money", notes: "" },
    ]);
    expect((await page.loadAccounting()).debts).toHaveLength(left);
  });

  it("stores one of two full payments sent together; the other fails with the changed-data text", async () => {
    const page = await freshPage();
    await twoDebts(page);
    const sale = (await page.loadAccounting()).debts.find((row) => row.debt_source === "sale");
    if (!sale) throw new Error("sale missing");
    const draft = page.startDebtPayment(sale, "2026-12-17");
    const outcomes = await Promise.allSettled([page.savePayment(draft), page.savePayment(draft)]);
    expect(outcomes).toEqual([
      { status: "fulfilled", value: { kind: "stored", message: "Paiement du crédit enregistré." } },
      { status: "rejected", reason: changedData },
    ]);
    expect(await page.selectRows("SELECT amount FROM credit_payments")).toEqual([{ amount: 6000 }]);
  });

  it("records nothing for an amount of 0", async () => {
    const page = await freshPage();
    await twoDebts(page);
    const [debt] = (await page.loadAccounting()).debts;
    expect(await page.savePayment({ ...page.startDebtPayment(debt, "2026-12-17"), amount: "" })).toEqual({ kind: "nothing" });
    expect(await page.selectRows("SELECT COUNT(*) n FROM debt_payments")).toEqual([{ n: 0 }]);
  });

  // A sale or a manual debt with a fractional total, settled by paying the
  // remainder the page shows: paid becomes the total itself, and "Payée".
  it.each([
    ["sale", 999.9, 333.3, "666,6"],
    ["sale", 1000.5, 1000, "0,5"],
    ["manual", 999.9, 333.3, "666,6"],
    ["manual", 1000.5, 1000, "0,5"],
  ])("the %s of %d with %d paid is settled by its remainder %s", async (source, total, paid, shown) => {
    const page = await freshPage();
    if (source === "sale") {
      await page.writeOne("INSERT INTO sales(reference,date,total,paid,status) VALUES ('VTE-F','2025-03-10',$1,$2,'Crédit')", [total, paid]);
    } else {
      await page.writeBatch([
        { sql: "INSERT INTO customers(name) VALUES ('Rabe')", params: [] },
        {
          sql: "INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid,status) VALUES ('DET-F',$1,'2025-03-02','x',$2,$3,'Crédit')",
          params: [page.lastInsertIdRef(0), total, paid],
        },
      ]);
    }
    const [debt] = (await page.loadAccounting()).debts;
    const draft = page.startDebtPayment(debt, "2026-12-17");
    expect(draft.amount).toBe(shown);
    expect(await page.savePayment(draft)).toEqual({ kind: "stored", message: "Paiement du crédit enregistré." });
    const own = source === "sale" ? "SELECT paid,total,status FROM sales" : "SELECT paid,amount total,status FROM customer_debts";
    expect(await page.selectRows(own)).toEqual([{ paid: total, total, status: "Payée" }]);
    expect((await page.loadAccounting()).debts).toEqual([]);
  });

  it("refuses a manual debt for a customer that does not exist", async () => {
    const page = await freshPage();
    await expect(
      page.saveManualDebt({ customer_id: "999", date: "2026-12-17", description: "x", amount: "100", paid: "0", notes: "" }),
    ).rejects.toThrow("Enregistrement refusé : une fiche liée (client, médicament, dette…) n’existe plus. Rechargez la page et réessayez.");
  });
});

describe("expenses", () => {
  it("are added, listed newest first, and removed only after OK", async () => {
    const page = await freshPage();
    const draft = { date: "2026-03-01", category: "Loyer", label: " Loyer ", amount: "0", notes: " n " };
    await page.saveExpense(draft);
    await page.saveExpense({ ...draft, label: "Second" });
    await page.saveExpense({ ...draft, date: "2020-01-01", label: "Ancien", amount: "1500" });
    const { expenses } = await page.loadAccounting();
    expect(expenses.map(({ label, amount, notes }) => [label, amount, notes])).toEqual([
      ["Second", 0, " n "],
      ["Loyer", 0, " n "],
      ["Ancien", 1500, " n "],
    ]);

    host.scriptMessage(false);
    expect(await page.removeExpense(expenses[0])).toBe(false);
    host.scriptMessage(true);
    expect(await page.removeExpense(expenses[0])).toBe(true);
    expect((await page.loadAccounting()).expenses.map(({ label }) => label)).toEqual(["Loyer", "Ancien"]);
    host.scriptMessage(true);
    expect(await page.removeExpense(expenses[0])).toBe(true);
  });
});
