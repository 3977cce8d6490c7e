// @vitest-environment happy-dom
// The accounting page on the real host: open debts and a payment, a manual
// debt, an expense added and removed, as the user does them.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../testing/host";

// The first read opens and seeds a new database: slow on a busy machine.

let host: TestHost;

beforeEach(async () => {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
});

afterEach(async () => {
  cleanup();
  await host.close();
});

async function renderPage(setUp: (write: (sql: string) => Promise<unknown>) => Promise<void> = async () => undefined) {
  vi.resetModules();
  const { writeOne, selectRows } = await import("../db/access");
  await setUp((sql) => writeOne(sql));
  const { AccountingPage } = await import("./AccountingPage");
  const notify = vi.fn();
  const reload = vi.fn(async () => undefined);
  render(<AccountingPage settings={{}} notify={notify} reload={reload} />);
  return { notify, reload, selectRows };
}

function button(text: string) {
  const found = screen.getAllByText(text).map((node) => node.closest("button")).find((node) => node !== null);
  if (!found) throw new Error(`no button ${text}`);
  return found;
}

function modalForm(): HTMLFormElement {
  const form = document.querySelector(".modal form");
  if (!(form instanceof HTMLFormElement)) throw new Error("no form");
  return form;
}

async function submit(form: HTMLFormElement) {
  await act(async () => {
    fireEvent.submit(form);
  });
}

describe("AccountingPage", () => {
  it("says why its lists could not be read instead of showing 0 Ar, and reads again on request", async () => {
    await renderPage(async (write) => {
      await write("ALTER TABLE expenses RENAME TO expenses_away");
    });
    const notice = await screen.findByRole("alert");
    expect(notice.querySelector("p")?.textContent).toMatch(/^Lecture impossible : .*expenses/);
    expect(screen.queryByText("Crédits à recouvrer")).toBeNull();
    const { writeOne } = await import("../db/access");
    await writeOne("ALTER TABLE expenses_away RENAME TO expenses");
    fireEvent.click(button("Réessayer"));
    await screen.findByText("Aucun crédit client en attente.");
    expect(screen.getAllByText("0 Ar")).toHaveLength(2);
  });

  it("shows no debt and no expense on a new database", async () => {
    await renderPage();
    await screen.findByText("Aucun crédit client en attente.");
    expect(screen.getByText("0 dette(s) en attente")).toBeTruthy();
    expect(screen.getAllByText("0 Ar")).toHaveLength(2);
    fireEvent.click(button("Dépenses"));
    expect(screen.getByText("Aucune dépense enregistrée.")).toBeTruthy();
  });

  it("lists the open debts and records a payment that settles the sale", async () => {
    const { notify, reload, selectRows } = await renderPage(async (write) => {
      await write("INSERT INTO customers(name,phone) VALUES ('Rabe','034 11')");
      await write("INSERT INTO sales(reference,customer_id,date,total,paid,status) VALUES ('VTE-1',1,'2025-03-10',10000,4000,'Crédit')");
      await write("INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid) VALUES ('DET-1',1,'2025-03-02','Vente flash',5000,1000)");
    });
    await screen.findByText("VTE-1");
    expect(screen.getByText("10.000 Ar", { selector: "strong" })).toBeTruthy();
    expect(screen.getByText("2 dette(s) en attente")).toBeTruthy();
    expect([...document.querySelectorAll("tbody tr td:first-child")].map((cell) => cell.textContent)).toEqual(["DET-1", "VTE-1"]);
    expect(document.querySelectorAll("tbody .cell-sub")).toHaveLength(2);

    fireEvent.click(screen.getAllByText("Encaisser")[1].closest("button")!);
    expect(document.querySelector(".credit-summary")?.textContent).toBe("Client : RabeReste : 6.000 Ar");
    await submit(modalForm());
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Paiement du crédit enregistré."));
    await waitFor(() => expect(reload).toHaveBeenCalled());
    await waitFor(() => expect(screen.queryByText("VTE-1")).toBeNull());
    expect(await selectRows("SELECT paid,status FROM sales")).toEqual([{ paid: 10000, status: "Payée" }]);
    expect(await selectRows("SELECT amount,payment_method FROM credit_payments")).toEqual([{ amount: 6000, payment_method: "Espèces" }]);
  });

  it("checks a manual debt, then stores it with its deposit", async () => {
    const { notify, selectRows } = await renderPage(async (write) => {
      await write("INSERT INTO customers(name) VALUES ('Rabe')");
    });
    await screen.findByText("Aucun crédit client en attente.");
    fireEvent.click(button("Nouvelle dette client"));
    const form = modalForm();
    const [client] = form.querySelectorAll("select");
    const [, amount, deposit, description] = form.querySelectorAll("input");
    fireEvent.change(amount, { target: { value: "10000" } });
    fireEvent.change(deposit, { target: { value: "10000" } });
    fireEvent.change(description, { target: { value: " Commande " } });
    await submit(form);
    expect(notify).toHaveBeenLastCalledWith("Choisissez le client concerné par la dette.", "error");
    fireEvent.change(client, { target: { value: "1" } });
    await submit(form);
    expect(notify).toHaveBeenLastCalledWith(
      "L'acompte doit être positif ou nul et rester inférieur au montant de la dette.",
      "error",
    );
    fireEvent.change(deposit, { target: { value: "2500" } });
    await submit(form);
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Dette client enregistrée dans la comptabilité."));
    expect(await selectRows("SELECT customer_id,description,amount,paid,status FROM customer_debts")).toEqual([
      { customer_id: 1, description: "Commande", amount: 10000, paid: 2500, status: "Crédit" },
    ]);
    expect(await screen.findAllByText("7.500 Ar")).toHaveLength(2);
  });

  it("takes the amounts of the expense, the manual debt and the payment as the app prints money", async () => {
    const { notify, selectRows } = await renderPage(async (write) => {
      await write("INSERT INTO customers(name) VALUES ('Rabe')");
    });
    await screen.findByText("Aucun crédit client en attente.");
    fireEvent.click(button("Nouvelle dette client"));
    await screen.findByText("Rabe", { selector: "option" });
    const debtForm = modalForm();
    const [, debtAmount, deposit, description] = debtForm.querySelectorAll("input");
    fireEvent.change(debtForm.querySelector("select")!, { target: { value: "1" } });
    fireEvent.change(debtAmount, { target: { value: "1.500.000" } });
    fireEvent.change(deposit, { target: { value: "250.000 Ar" } });
    fireEvent.change(description, { target: { value: "Commande" } });
    expect(debtForm.checkValidity()).toBe(true);
    await submit(debtForm);
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Dette client enregistrée dans la comptabilité."));
    expect(await selectRows("SELECT amount,paid FROM customer_debts")).toEqual([{ amount: 1500000, paid: 250000 }]);

    fireEvent.click((await screen.findByText("Encaisser")).closest("button")!);
    const paymentForm = modalForm();
    const paymentAmount = paymentForm.querySelectorAll("input")[1];
    fireEvent.change(paymentAmount, { target: { value: "1.250,50" } });
    expect(paymentForm.checkValidity()).toBe(true);
    await submit(paymentForm);
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Paiement du crédit enregistré."));
    expect(await selectRows("SELECT amount FROM debt_payments")).toEqual([{ amount: 1250.5 }]);

    fireEvent.click(button("Dépenses"));
    fireEvent.click(button("Nouvelle dépense"));
    const expenseForm = modalForm();
    const [, label, expenseAmount] = expenseForm.querySelectorAll("input");
    fireEvent.change(label, { target: { value: "Transport" } });
    for (const [typed, valid] of [["12.000,5", false], ["12,5,0", false], ["12.000", true]] as const) {
      fireEvent.change(expenseAmount, { target: { value: typed } });
      expect(expenseForm.checkValidity(), typed).toBe(valid);
    }
    await submit(expenseForm);
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Dépense enregistrée dans SQLite."));
    expect(await selectRows("SELECT label,amount FROM expenses")).toEqual([{ label: "Transport", amount: 12000 }]);
  });

  it("adds an expense, keeps it on Cancel and removes it on OK", async () => {
    const { notify, selectRows } = await renderPage();
    await screen.findByText("Aucun crédit client en attente.");
    fireEvent.click(button("Dépenses"));
    fireEvent.click(button("Nouvelle dépense"));
    const form = modalForm();
    const [, label, amount] = form.querySelectorAll("input");
    fireEvent.change(form.querySelector("select")!, { target: { value: "Loyer" } });
    fireEvent.change(label, { target: { value: "  Loyer mars " } });
    fireEvent.change(amount, { target: { value: "250000" } });
    await submit(form);
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Dépense enregistrée dans SQLite."));
    await screen.findByText("Loyer mars");
    expect(screen.getByText("—")).toBeTruthy();
    expect(screen.getAllByText("250.000 Ar")).toHaveLength(2);

    host.scriptMessage(false);
    await act(async () => {
      fireEvent.click(screen.getByTitle("Supprimer"));
    });
    expect(await selectRows("SELECT label FROM expenses")).toEqual([{ label: "Loyer mars" }]);
    // The bin is busy while the question is open; a second press waits for it.
    await waitFor(() => expect(screen.getByTitle("Supprimer").hasAttribute("disabled")).toBe(false));
    host.scriptMessage(true);
    await act(async () => {
      fireEvent.click(screen.getByTitle("Supprimer"));
    });
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Dépense supprimée."));
    expect(await selectRows("SELECT label FROM expenses")).toEqual([]);
    await screen.findByText("Aucune dépense enregistrée.");
  });
});
