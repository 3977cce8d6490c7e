// @vitest-environment happy-dom
// The counter driven as a seller uses it, on the real host: a sale recorded
// with its receipt, and a sale refused whole when the stock has changed.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../testing/host";
import { selectRows, writeOne } from "../db/access";
import { doubleClickMs } from "../shell/controls/useSeenClick";
import { clickStamped, clockReaches } from "../shell/testing/clicks";
import { SalesPage } from "./SalesPage";

// The real host answers slower when every test file runs at once.

let host: TestHost;
const saveFolder = mkdtempSync(join(tmpdir(), "zanvek-receipts-"));

beforeAll(async () => {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
});

afterEach(cleanup);

afterAll(async () => {
  await host.close();
  globalThis.__ZANVEK__ = undefined;
});

async function storedProduct(name: string, stock: number): Promise<number> {
  const { lastInsertId } = await writeOne(
    "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,sale_price,sale_price_sub,stock) " +
      "VALUES ($1,$2,'Boîte','Plaquette','Comprimé',2,10,150,1500,$3)",
    [`C-${name}`, name, stock],
  );
  return lastInsertId;
}

function showPage(
  settings: Record<string, string> = { invoice_pdf_mode: "A4", pharmacy_name: "ZANVEK" },
  reload: () => Promise<void> = vi.fn(async () => undefined),
) {
  const notify = vi.fn();
  render(<SalesPage settings={settings} notify={notify} reload={reload} />);
  return { notify, reload };
}

async function tileOf(name: string): Promise<HTMLElement> {
  fireEvent.change(screen.getByPlaceholderText("Scanner ou saisir le nom, code, DCI…"), { target: { value: name } });
  const title = await screen.findByText(name, { selector: ".product-tile > b" });
  const tile = title.closest(".product-tile");
  if (!(tile instanceof HTMLElement)) throw new Error(`no tile for ${name}`);
  return tile;
}

function formatButton(tile: HTMLElement, label: string): HTMLElement {
  return within(tile).getByText(`+ ${label}`).closest("button") ?? document.body;
}

// Seen, and no longer the second click of a double click: later on a busy
// machine, which a click seen can only be.
const seenTime = () => new Promise((wait) => setTimeout(wait, doubleClickMs + 50));

// As a person does: the tile found, seen, then clicked.
async function pick(name: string, label: string) {
  const tile = await tileOf(name);
  await seenTime();
  fireEvent.click(formatButton(tile, label));
}

function checkoutForm(): HTMLFormElement {
  const form = screen.getByRole("button", { name: "Encaisser et générer le reçu" }).closest("form");
  if (!form) throw new Error("no checkout form");
  return form;
}

describe("SalesPage", () => {
  it("records a blister and five tablets, empties the cart and saves the A4 invoice", async () => {
    const id = await storedProduct("Comptoir Alpha", 20);
    const { notify, reload } = showPage();
    await pick("Comptoir Alpha", "Plaquette");
    await pick("Comptoir Alpha", "Comprimé");
    // The blister line came first; the tablets' line is the second.
    fireEvent.change(screen.getAllByLabelText("Quantité Comptoir Alpha")[1], { target: { value: "5" } });
    expect(screen.getByText("Total à payer").nextSibling?.textContent).toBe("2.250 Ar");

    const path = join(saveFolder, "facture.pdf");
    host.scriptSave(path);
    fireEvent.click(screen.getByRole("button", { name: "Encaisser et générer le reçu" }));
    await waitFor(() => expect(reload).toHaveBeenCalled());

    const [sale] = await selectRows<{ reference: string; total: number; paid: number; status: string }>(
      "SELECT s.reference,s.total,s.paid,s.status FROM sales s JOIN sale_items i ON i.sale_id=s.id WHERE i.product_id=$1 LIMIT 1",
      [id],
    );
    expect(sale).toMatchObject({ total: 2250, paid: 2250, status: "Payée" });
    expect(notify).toHaveBeenCalledWith(`Vente flash ${sale.reference} enregistrée.`);
    expect(notify).toHaveBeenCalledTimes(1);
    expect((await selectRows("SELECT stock FROM products WHERE id=$1", [id]))[0]).toEqual({ stock: 5 });
    expect(screen.getByText("Le ticket est vide")).toBeTruthy();
    expect(existsSync(path)).toBe(true);
    const text = execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" });
    expect(text).toContain("FACTURE / REÇU");
    expect(text).toContain(sale.reference);
    expect(text).toContain("Comptoir Alpha");
  });

  it("stores nothing and keeps the cart when the stock fell after loading", async () => {
    const id = await storedProduct("Comptoir Beta", 20);
    const { notify } = showPage();
    await pick("Comptoir Beta", "Plaquette");
    await pick("Comptoir Beta", "Comprimé");
    const fields = screen.getAllByLabelText("Quantité Comptoir Beta");
    fireEvent.change(fields[1], { target: { value: "5" } });
    await writeOne("UPDATE products SET stock=12 WHERE id=$1", [id]);

    fireEvent.click(screen.getByRole("button", { name: "Encaisser et générer le reçu" }));
    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith(
        "Vente annulée : L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.",
        "error",
      ),
    );
    expect(await selectRows("SELECT id FROM sale_items WHERE product_id=$1", [id])).toEqual([]);
    expect(await selectRows("SELECT id FROM stock_movements WHERE product_id=$1", [id])).toEqual([]);
    expect((await selectRows("SELECT stock FROM products WHERE id=$1", [id]))[0]).toEqual({ stock: 12 });
    expect(screen.getAllByLabelText("Quantité Comptoir Beta").map((field) => (field instanceof HTMLInputElement ? field.value : ""))).toEqual(["1", "5"]);
  });

  it("refuses a tablet beyond the stock, naming the whole stock, and empties the search", async () => {
    await storedProduct("Comptoir Gamma", 20);
    const { notify } = showPage();
    await pick("Comptoir Gamma", "Plaquette");
    await pick("Comptoir Gamma", "Plaquette");
    await pick("Comptoir Gamma", "Comprimé");
    expect(notify).toHaveBeenCalledWith("Stock insuffisant : 1 Boîte disponible.", "error");
    const search = screen.getByPlaceholderText("Scanner ou saisir le nom, code, DCI…");
    expect(search instanceof HTMLInputElement && search.value).toBe("");
    expect(screen.getByText("1 ligne(s)")).toBeTruthy();
  });

  it("keeps a credit sale recorded when its receipt cannot be written, then reprints it as a 58 mm ticket", async () => {
    const id = await storedProduct("Comptoir Delta", 20);
    const { lastInsertId: customerId } = await writeOne("INSERT INTO customers(name) VALUES ('Rasoa Delta')");
    const { notify } = showPage();
    await screen.findByText("Rasoa Delta", { selector: "option" });
    await pick("Comptoir Delta", "Plaquette");
    fireEvent.change(screen.getByDisplayValue("Client comptoir"), { target: { value: String(customerId) } });
    fireEvent.change(screen.getByDisplayValue("Espèces"), { target: { value: "Crédit (dette)" } });
    expect(screen.getByText("Acompte reçu (Ar)")).toBeTruthy();
    expect(screen.getByText("Crédit client").nextSibling?.textContent).toBe("1.500 Ar");

    host.scriptSave(join(saveFolder, "absent", "deeper", "facture.pdf"));
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer la vente à crédit" }));
    const [sale] = await waitFor(async () => {
      const rows = await selectRows<{ id: number; reference: string; paid: number; status: string; payment_method: string }>(
        "SELECT id,reference,paid,status,payment_method FROM sales WHERE customer_id=$1",
        [customerId],
      );
      expect(rows).toHaveLength(1);
      return rows;
    });
    expect(sale).toMatchObject({ paid: 0, status: "Crédit", payment_method: "Crédit (dette)" });
    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith(
        expect.stringMatching(new RegExp(`^Vente ${sale.reference} enregistrée, mais le reçu PDF n'a pas pu être créé : .+`)),
        "error",
      ),
    );
    expect(screen.getByText("Le ticket est vide")).toBeTruthy();
    expect((await selectRows("SELECT stock FROM products WHERE id=$1", [id]))[0]).toEqual({ stock: 10 });

    fireEvent.click(screen.getByRole("button", { name: "Historique des ventes" }));
    const row = (await screen.findByText(sale.reference)).closest("tr");
    if (!(row instanceof HTMLElement)) throw new Error("no history row");
    expect(within(row).getByText("Crédit").className).toBe("badge danger");
    fireEvent.click(within(row).getByRole("button", { name: `Voir la vente ${sale.reference}` }));
    await screen.findByText(`Vente ${sale.reference}`);
    expect(screen.getByText("Reste").nextSibling?.textContent).toBe("1.500 Ar");
    const path = join(saveFolder, "ticket.pdf");
    host.scriptSave(path);
    fireEvent.click(screen.getByRole("button", { name: "Petit ticket 58 mm" }));
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Facture générée avec succès."));
    const size = execFileSync("pdfinfo", [path], { encoding: "utf8" });
    const width = Number(/Page size:\s+([\d.]+)/.exec(size)?.[1]) * (25.4 / 72);
    expect(Math.round(width)).toBe(58);
    expect(execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" })).toContain("Rasoa Delta");
  });

  it("adds only the medicine seen under the pointer, never one the search has just put there", async () => {
    await storedProduct("Comptoir Lambda", 20);
    showPage();
    const search = screen.getByPlaceholderText<HTMLInputElement>("Scanner ou saisir le nom, code, DCI…");
    // A click 0.3 s after the list settled counts. The clicks below say when
    // they came on the page's clock, however late the page handles them.
    const tile = await tileOf("Comptoir Lambda");
    const seen = performance.now() + 300;
    await clockReaches(seen);
    clickStamped(formatButton(tile, "Plaquette"), seen);
    expect(screen.getByLabelText<HTMLInputElement>("Quantité Comptoir Lambda").value).toBe("1");

    // The second click of a double click, 80 or 400 ms after the first, lands
    // on the tile the emptied search brought under the pointer: not taken, and said so.
    const firstOfAll = document.querySelector<HTMLElement>(".product-tile button:not(:disabled)");
    if (!firstOfAll) throw new Error("no tile");
    for (const gap of [80, 400]) {
      await clockReaches(seen + gap);
      clickStamped(firstOfAll, seen + gap);
    }
    expect(screen.getByText("1 ligne(s)")).toBeTruthy();
    expect(screen.getByLabelText<HTMLInputElement>("Quantité Comptoir Lambda").value).toBe("1");
    expect(within(firstOfAll).getByRole("status").textContent).toBe("Cliquez de nouveau");

    // A click that came as a key was still arriving: nothing added, and the
    // typed text stays for the keys still to come.
    const keyArrived = performance.now();
    const typed = await tileOf("Comptoir Lambda");
    clickStamped(formatButton(typed, "Comprimé"), keyArrived);
    expect(screen.getByText("1 ligne(s)")).toBeTruthy();
    expect(search.value).toBe("Comptoir Lambda");
    expect(within(formatButton(typed, "Comprimé")).getByRole("status").textContent).toBe("Cliquez de nouveau");

    await seenTime();
    fireEvent.click(formatButton(typed, "Comprimé"));
    expect(screen.getByText("2 ligne(s)")).toBeTruthy();
    expect(search.value).toBe("");
    expect(screen.queryByText("Cliquez de nouveau")).toBeNull();
  });

  it("puts the focus in the search box on opening and after every pick, refused or not", async () => {
    await storedProduct("Comptoir Epsilon", 10);
    showPage();
    const search = screen.getByPlaceholderText("Scanner ou saisir le nom, code, DCI…");
    expect(document.activeElement).toBe(search);
    await pick("Comptoir Epsilon", "Plaquette");
    expect(document.activeElement).toBe(search);
    await pick("Comptoir Epsilon", "Comprimé");
    expect(document.activeElement).toBe(search);
  });

  it("says why its lists could not be read in place of the counter, and reads again on request", async () => {
    await storedProduct("Comptoir Iota", 10);
    await writeOne("ALTER TABLE customers RENAME TO customers_away");
    showPage();
    const notice = await screen.findByRole("alert");
    expect(notice.querySelector("p")?.textContent).toBe("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: customers)");
    expect(screen.queryByPlaceholderText("Scanner ou saisir le nom, code, DCI…")).toBeNull();

    await writeOne("ALTER TABLE customers_away RENAME TO customers");
    fireEvent.click(within(notice).getByRole("button", { name: "Réessayer" }));
    const search = await screen.findByPlaceholderText("Scanner ou saisir le nom, code, DCI…");
    await waitFor(() => expect(document.activeElement).toBe(search));
    expect(screen.queryByRole("alert")).toBeNull();
    await tileOf("Comptoir Iota");
  });

  it("says why a sale's lines could not be read instead of opening nothing", async () => {
    await writeOne("INSERT INTO sales(reference,date,total,paid,status) VALUES ('VTE-KAPPA','2026-03-14',150,150,'Payée')");
    const { notify } = showPage();
    fireEvent.click(screen.getByRole("button", { name: "Historique des ventes" }));
    const open = await screen.findByRole("button", { name: "Voir la vente VTE-KAPPA" });
    await writeOne("ALTER TABLE sale_items RENAME TO sale_items_away");
    fireEvent.click(open);
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: sale_items)", "error"));
    await writeOne("ALTER TABLE sale_items_away RENAME TO sale_items");
    expect(screen.queryByText("Vente VTE-KAPPA")).toBeNull();
  });

  it("counts a quantity as typed, says at once when it is beyond the stock, and never changes it", async () => {
    const id = await storedProduct("Comptoir Zeta", 20);
    const { notify } = showPage();
    await pick("Comptoir Zeta", "Plaquette");
    const field = screen.getByLabelText("Quantité Comptoir Zeta");
    if (!(field instanceof HTMLInputElement)) throw new Error("no quantity field");
    const totalDue = () => screen.getByText("Total à payer").nextSibling?.textContent;
    fireEvent.change(field, { target: { value: "15" } });
    expect(totalDue()).toBe("22.500 Ar");
    expect(screen.getByRole("alert").textContent).toBe("Stock disponible : 2 Plaquette");
    fireEvent.blur(field);
    fireEvent.keyDown(field, { key: "Enter" });
    expect(field.value).toBe("15");
    fireEvent.submit(checkoutForm());
    expect(await screen.findByText("Quantité à corriger : Comptoir Zeta — Stock disponible : 2 Plaquette")).toBeTruthy();
    expect(await selectRows("SELECT id FROM sale_items WHERE product_id=$1", [id])).toEqual([]);
    expect(notify).not.toHaveBeenCalled();

    fireEvent.change(field, { target: { value: "2" } });
    expect(totalDue()).toBe("3.000 Ar");
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.change(field, { target: { value: "2," } });
    expect(totalDue()).toBe("—");
    expect(screen.getByText("Quantité illisible : total en attente")).toBeTruthy();
    fireEvent.keyDown(field, { key: "Enter" });
    expect(screen.getByRole("alert").textContent).toBe("Quantité Comptoir Zeta : nombre illisible (ex. 5 000 ou 12,5)");
    fireEvent.change(field, { target: { value: "0" } });
    expect(totalDue()).toBe("0 Ar");
    expect(screen.getByRole("alert").textContent).toBe("au moins 1");
    expect(field.value).toBe("0");
  });

  it("stores nothing for an unreadable amount received and names the field", async () => {
    const id = await storedProduct("Comptoir Eta", 20);
    const { notify } = showPage();
    await pick("Comptoir Eta", "Plaquette");
    fireEvent.change(screen.getByLabelText(/^Montant reçu \(Ar\)/), { target: { value: "abc" } });
    fireEvent.submit(checkoutForm());
    expect(
      await screen.findByText("Montant reçu (Ar) : nombre illisible (ex. 5 000 ou 12,5)", { selector: ".checkout-problem" }),
    ).toBeTruthy();
    expect(await selectRows("SELECT id FROM sale_items WHERE product_id=$1", [id])).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
  });

  it("stores one sale for two submits in one task, and tells a failed reload apart from the sale", async () => {
    const id = await storedProduct("Comptoir Theta", 20);
    const { notify } = showPage({ invoice_pdf_mode: "A4" }, async () => {
      throw new Error("lecture refusée");
    });
    await pick("Comptoir Theta", "Plaquette");
    host.scriptSave(join(saveFolder, "theta.pdf"));
    const form = checkoutForm();
    form.requestSubmit();
    form.requestSubmit();
    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith(expect.stringMatching(/^Vente VTE-\S+ enregistrée ; actualisation impossible : lecture refusée$/), "error"),
    );
    expect(await selectRows("SELECT quantity FROM sale_items WHERE product_id=$1", [id])).toEqual([{ quantity: 1 }]);
    expect((await selectRows("SELECT stock FROM products WHERE id=$1", [id]))[0]).toEqual({ stock: 10 });
  });
});
