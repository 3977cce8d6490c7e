// @vitest-environment happy-dom
// Customers and suppliers created, edited and deleted through the page, on the real host.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../testing/host";
import { selectRows, writeBatch, writeOne } from "../db/access";
import { partnerDeleteStatement } from "./partners";
import { PartnersPage } from "./PartnersPage";

// The real host answers slower when every test file runs at once.

let host: TestHost;

beforeAll(async () => {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
});

afterEach(cleanup);

afterAll(async () => {
  await host.close();
  globalThis.__ZANVEK__ = undefined;
});

function showPage() {
  const notify = vi.fn();
  render(<PartnersPage notify={notify} reload={async () => undefined} />);
  return notify;
}

function cardOf(name: string): HTMLElement {
  const card = screen.getByText(name).closest(".partner-card");
  if (!(card instanceof HTMLElement)) throw new Error(`no card for ${name}`);
  return card;
}

function fill(label: string, value: string) {
  const field = screen.getByText(label).closest("label")?.querySelector("input, textarea");
  if (!field) throw new Error(`no field ${label}`);
  fireEvent.change(field, { target: { value } });
}

async function submitForm() {
  const form = screen.getByRole("button", { name: "Enregistrer" }).closest("form");
  if (!form) throw new Error("no form");
  fireEvent.submit(form);
}

describe("PartnersPage", () => {
  it("creates a supplier trimmed, shows its tax line, then edits it under the same id", async () => {
    const notify = showPage();
    fireEvent.click(screen.getByRole("button", { name: /Fournisseurs/ }));
    fireEvent.click(screen.getByRole("button", { name: "Nouveau fournisseur" }));
    expect(screen.getByText("Nouveau fournisseur", { selector: "h2" })).toBeTruthy();
    fill("Nom complet / Raison sociale", "  Pharma Distri ");
    fill("NIF", " 4001 ");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Nouvelle fiche enregistrée et conservée dans SQLite."));
    const [stored] = await selectRows<{ id: number; name: string; nif: string; stat: string }>(
      "SELECT id,name,nif,stat FROM suppliers WHERE name='Pharma Distri'",
    );
    expect(stored).toMatchObject({ nif: "4001", stat: "" });
    // The cards follow the message once the lists are read again.
    await screen.findByText("Pharma Distri");
    expect(within(cardOf("Pharma Distri")).getByText("NIF 4001 · STAT —")).toBeTruthy();

    fireEvent.click(within(cardOf("Pharma Distri")).getByRole("button", { name: "Modifier" }));
    fill("Nom complet / Raison sociale", "Pharma Distri SA");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Fiche modifiée et conservée dans SQLite."));
    expect(await selectRows("SELECT name FROM suppliers WHERE id=$1", [stored.id])).toEqual([{ name: "Pharma Distri SA" }]);
    await screen.findByText("Pharma Distri SA");
  });

  it("deletes a customer named only by sales, refuses one named by a debt, and keeps all on Cancel", async () => {
    const sold = await writeOne("INSERT INTO customers(name) VALUES ('Client Ventes')");
    await writeOne("INSERT INTO sales(reference,customer_id,date) VALUES ('VTE-P-1',$1,'2026-01-01')", [sold.lastInsertId]);
    const owing = await writeOne("INSERT INTO customers(name) VALUES ('Client Dette')");
    await writeOne(
      "INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid) VALUES ('DET-P-1',$1,'2026-01-01','Avance',500,500)",
      [owing.lastInsertId],
    );
    const notify = showPage();
    await screen.findByText("Client Ventes");

    host.scriptMessage(false);
    fireEvent.click(within(cardOf("Client Ventes")).getByTitle("Supprimer"));
    // One delete at a time: the buttons are busy until the question is answered.
    await waitFor(() => expect(within(cardOf("Client Dette")).getByTitle("Supprimer")).toHaveProperty("disabled", false));
    host.scriptMessage(true);
    fireEvent.click(within(cardOf("Client Dette")).getByTitle("Supprimer"));
    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith("Cette fiche est liée à un historique et ne peut pas être supprimée.", "error"),
    );
    expect(await selectRows("SELECT name FROM customers WHERE id=$1", [sold.lastInsertId])).toHaveLength(1);

    host.scriptMessage(true);
    fireEvent.click(within(cardOf("Client Ventes")).getByTitle("Supprimer"));
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Fiche supprimée."));
    await waitFor(() => expect(screen.queryByText("Client Ventes")).toBeNull());
    expect(await selectRows("SELECT id FROM customers WHERE id=$1", [sold.lastInsertId])).toEqual([]);
    expect(await selectRows("SELECT id FROM customers WHERE id=$1", [owing.lastInsertId])).toHaveLength(1);
    expect(await selectRows("SELECT customer_id FROM sales WHERE reference='VTE-P-1'")).toEqual([{ customer_id: sold.lastInsertId }]);
  });

  it("keeps a customer who owes on a credit sale, saying why, and deletes one whose sales are paid", async () => {
    const owing = await writeOne("INSERT INTO customers(name) VALUES ('Client Crédit')");
    await writeOne("INSERT INTO sales(reference,customer_id,date,total,paid,status) VALUES ('VTE-C-1',$1,'2026-01-01',20000,5000,'Crédit')", [
      owing.lastInsertId,
    ]);
    const settled = await writeOne("INSERT INTO customers(name) VALUES ('Client Soldé')");
    await writeOne("INSERT INTO sales(reference,customer_id,date,total,paid,status) VALUES ('VTE-C-2',$1,'2026-01-01',20000,20000,'Payée')", [
      settled.lastInsertId,
    ]);
    const notify = showPage();
    await screen.findByText("Client Crédit");

    fireEvent.click(within(cardOf("Client Crédit")).getByTitle("Supprimer"));
    await waitFor(() =>
      expect(notify).toHaveBeenLastCalledWith(
        "Client Crédit doit encore 15.000 Ar (vente à crédit ou dette non soldée) : sa fiche ne peut pas être supprimée tant que ce montant n’est pas réglé.",
        "error",
      ),
    );
    expect(await selectRows("SELECT name FROM customers WHERE id=$1", [owing.lastInsertId])).toEqual([{ name: "Client Crédit" }]);

    host.scriptMessage(true);
    fireEvent.click(within(cardOf("Client Soldé")).getByTitle("Supprimer"));
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Fiche supprimée."));
    expect(await selectRows("SELECT id FROM customers WHERE id=$1", [settled.lastInsertId])).toEqual([]);
    // The statement's own guard, should a credit sale come in after the page read what is owed.
    await expect(writeBatch([partnerDeleteStatement("customers", owing.lastInsertId)])).rejects.toBeTruthy();
    expect(await selectRows("SELECT id FROM customers WHERE id=$1", [owing.lastInsertId])).toHaveLength(1);
  });

  it("refuses a customer named by a debt of a debts table older than its key", async () => {
    // The debts table as an older shape made it, before its key existed.
    await writeBatch([
      { sql: "ALTER TABLE customer_debts RENAME TO customer_debts_keyed", params: [] },
      { sql: "CREATE TABLE customer_debts (id INTEGER PRIMARY KEY AUTOINCREMENT, reference TEXT, customer_id INTEGER, date TEXT, description TEXT, amount REAL, paid REAL)", params: [] },
    ]);
    try {
      const owing = await writeOne("INSERT INTO customers(name) VALUES ('Client Ancienne Dette')");
      await writeOne("INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid) VALUES ('DET-A-1',$1,'2026-01-01','Avance',500,0)", [owing.lastInsertId]);
      const notify = showPage();
      await screen.findByText("Client Ancienne Dette");
      host.scriptMessage(true);
      fireEvent.click(within(cardOf("Client Ancienne Dette")).getByTitle("Supprimer"));
      await waitFor(() =>
        expect(notify).toHaveBeenLastCalledWith(
          "Client Ancienne Dette doit encore 500 Ar (vente à crédit ou dette non soldée) : sa fiche ne peut pas être supprimée tant que ce montant n’est pas réglé.",
          "error",
        ),
      );
      expect(await selectRows("SELECT id FROM customers WHERE id=$1", [owing.lastInsertId])).toHaveLength(1);
    } finally {
      await writeBatch([
        { sql: "DROP TABLE customer_debts", params: [] },
        { sql: "ALTER TABLE customer_debts_keyed RENAME TO customer_debts", params: [] },
      ]);
    }
  });

  it("empties the search on a tab change and counts all rows", async () => {
    showPage();
    await screen.findAllByText(/Client/);
    fireEvent.change(screen.getByPlaceholderText("Rechercher par nom, téléphone ou adresse…"), { target: { value: "zzz" } });
    expect(screen.getByText("Aucun client trouvé.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Fournisseurs/ }));
    const search = screen.getByPlaceholderText("Rechercher par nom, téléphone ou adresse…");
    expect(search instanceof HTMLInputElement && search.value).toBe("");
    // The tab's count comes with the page's first read, which may still be under way.
    const customers = await selectRows<{ n: number }>("SELECT COUNT(*) AS n FROM customers");
    await waitFor(() =>
      expect(screen.getByRole("button", { name: /Clients/ }).textContent).toBe(`Clients ${customers[0].n}`),
    );
  });

  it("says why its lists could not be read in place of the cards, and reads again on request", async () => {
    await writeOne("INSERT INTO customers(name) VALUES ('Client Relu')");
    await writeOne("ALTER TABLE suppliers RENAME TO suppliers_away");
    const notify = showPage();
    const notice = await screen.findByRole("alert");
    expect(notice.querySelector("p")?.textContent).toBe("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: suppliers)");
    expect(screen.queryByRole("button", { name: /Clients/ })).toBeNull();
    expect(notify).not.toHaveBeenCalled();

    await writeOne("ALTER TABLE suppliers_away RENAME TO suppliers");
    fireEvent.click(within(notice).getByRole("button", { name: "Réessayer" }));
    await screen.findByText("Client Relu");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
