// @vitest-environment happy-dom
// A supply entered through the page, on the real host.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../testing/host";
import { selectRows, writeOne } from "../db/access";
import { seenMs } from "../shell/controls/useSeenClick";
import { PurchasesPage } from "./PurchasesPage";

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

function fieldIn(scope: HTMLElement, label: string): HTMLElement {
  const field = within(scope).getByText(label).closest("label")?.querySelector("input, select");
  if (!(field instanceof HTMLElement)) throw new Error(`no field ${label}`);
  return field;
}

// As a person does: the option found, seen, then clicked.
async function chooseMedicine(line: HTMLElement, name: string) {
  fireEvent.change(within(line).getByRole("combobox", { name: /^Médicament/ }), { target: { value: name } });
  const option = await within(line).findByRole("option", { name: new RegExp(`^${name} — `) });
  await new Promise((wait) => setTimeout(wait, seenMs + 50));
  fireEvent.click(option);
}

function submit() {
  const form = screen.getByRole("button", { name: "Enregistrer et convertir le stock" }).closest("form");
  if (!form) throw new Error("no form");
  fireEvent.submit(form);
}

describe("PurchasesPage", () => {
  it("guards an empty supply, then stores one received by the blister", async () => {
    const { lastInsertId: productId } = await writeOne(
      "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,purchase_price,stock) " +
        "VALUES ('P-UI','Appro Alpha','Boîte','Plaquette','Comprimé',2,10,800,0)",
    );
    const { lastInsertId: supplierId } = await writeOne("INSERT INTO suppliers(name) VALUES ('Grossiste Nord')");
    const notify = vi.fn();
    const reload = vi.fn(async () => undefined);
    render(<PurchasesPage notify={notify} reload={reload} />);
    await screen.findByText("Aucun approvisionnement enregistré.");

    fireEvent.click(screen.getByRole("button", { name: "Nouvel approvisionnement" }));
    await screen.findByText("Grossiste Nord", { selector: "option" });
    fireEvent.click(screen.getByRole("button", { name: "Supprimer la ligne" }));
    submit();
    expect(notify).toHaveBeenCalledWith("Complétez le fournisseur et toutes les lignes.", "error");

    fireEvent.click(screen.getByRole("button", { name: "Ajouter une ligne" }));
    const line = document.querySelector(".purchase-line");
    if (!(line instanceof HTMLElement)) throw new Error("no line");
    const form = document.querySelector(".modal form");
    if (!(form instanceof HTMLElement)) throw new Error("no form");
    fireEvent.change(fieldIn(form, "Fournisseur"), { target: { value: String(supplierId) } });
    await chooseMedicine(line, "Appro Alpha");
    expect(within(line).getByText("Boîte = 20 Comprimé")).toBeTruthy();
    fireEvent.change(fieldIn(line, "Format reçu"), { target: { value: "sub" } });
    expect(within(line).getByDisplayValue("400")).toBe(fieldIn(line, "Prix / Plaquette"));
    fireEvent.change(fieldIn(line, "Quantité"), { target: { value: "5" } });
    fireEvent.change(fieldIn(line, "Prix / Plaquette"), { target: { value: "450" } });
    fireEvent.change(fieldIn(line, "Lot"), { target: { value: "LOT-UI" } });
    expect(within(line).getByText("50 Comprimé")).toBeTruthy();
    expect(screen.getByText("Total de l'achat").nextSibling?.textContent).toBe("2.250 Ar");
    submit();

    await waitFor(() => expect(reload).toHaveBeenCalled());
    expect(notify).toHaveBeenCalledWith(expect.stringMatching(/^Approvisionnement ACH-[0-9A-Z]+-[0-9A-Z]{4} enregistré et converti en unités de détail\.$/));
    expect(await selectRows("SELECT stock,purchase_price,batch_number FROM products WHERE id=$1", [productId])).toEqual([
      { stock: 50, purchase_price: 900, batch_number: "LOT-UI" },
    ]);
    const row = (await screen.findByText("Grossiste Nord")).closest("tr");
    if (!(row instanceof HTMLElement)) throw new Error("no history row");
    expect(within(row).getByText("2.250 Ar")).toBeTruthy();
    expect(within(row).getByText("Réceptionné")).toBeTruthy();
    expect(screen.queryByText("Enregistrer et convertir le stock")).toBeNull();
  });

  it("refuses an emptied price or quantity beside its field and stores nothing", async () => {
    const { lastInsertId: productId } = await writeOne(
      "INSERT INTO products(code,name,purchase_unit,sale_unit,sub_per_purchase,detail_per_sub,purchase_price,stock) " +
        "VALUES ('P-EMPTY','Appro Vide','Boîte','Comprimé',1,10,800,5)",
    );
    const { lastInsertId: supplierId } = await writeOne("INSERT INTO suppliers(name) VALUES ('Grossiste Vide')");
    const notify = vi.fn();
    render(<PurchasesPage notify={notify} />);
    fireEvent.click(await screen.findByRole("button", { name: "Nouvel approvisionnement" }));
    await screen.findByText("Grossiste Vide", { selector: "option" });
    const form = document.querySelector(".modal form");
    const line = document.querySelector(".purchase-line");
    if (!(form instanceof HTMLFormElement) || !(line instanceof HTMLElement)) throw new Error("no form");
    fireEvent.change(fieldIn(form, "Fournisseur"), { target: { value: String(supplierId) } });
    await chooseMedicine(line, "Appro Vide");

    const cases: [string, string][] = [
      ["Prix / Boîte", "Prix / Boîte : valeur obligatoire"],
      ["Quantité", "Quantité : valeur obligatoire"],
    ];
    for (const [label, refusal] of cases) {
      const input = fieldIn(line, label);
      const typed = input instanceof HTMLInputElement ? input.value : "";
      fireEvent.change(input, { target: { value: "" } });
      fireEvent.blur(input);
      expect(within(line).getByRole("alert").textContent).toBe(refusal);
      expect(form.checkValidity()).toBe(false);
      submit();
      await waitFor(() => expect(notify).toHaveBeenLastCalledWith(refusal, "error"));
      fireEvent.change(input, { target: { value: typed } });
    }
    expect(await selectRows("SELECT purchase_price,stock FROM products WHERE id=$1", [productId])).toEqual([
      { purchase_price: 800, stock: 5 },
    ]);
    expect(await selectRows("SELECT id FROM purchases WHERE supplier_id=$1", [supplierId])).toEqual([]);
    expect(await selectRows("SELECT id FROM stock_movements WHERE product_id=$1", [productId])).toEqual([]);
  });

  it("reads a price as the app prints money, and shows no total while a line is refused", async () => {
    const { lastInsertId: productId } = await writeOne(
      "INSERT INTO products(code,name,purchase_unit,sale_unit,sub_per_purchase,detail_per_sub,purchase_price,stock) " +
        "VALUES ('P-DOT','Appro Point','Boîte','Comprimé',1,10,800,0)",
    );
    const { lastInsertId: supplierId } = await writeOne("INSERT INTO suppliers(name) VALUES ('Grossiste Point')");
    const notify = vi.fn();
    const reload = vi.fn(async () => undefined);
    render(<PurchasesPage notify={notify} reload={reload} />);
    fireEvent.click(await screen.findByRole("button", { name: "Nouvel approvisionnement" }));
    await screen.findByText("Grossiste Point", { selector: "option" });
    fireEvent.click(screen.getByRole("button", { name: "Ajouter une ligne" }));
    const form = document.querySelector(".modal form");
    const [first, second] = [...document.querySelectorAll<HTMLElement>(".purchase-line")];
    if (!(form instanceof HTMLFormElement) || !first || !second) throw new Error("no form");
    fireEvent.change(fieldIn(form, "Fournisseur"), { target: { value: String(supplierId) } });
    await chooseMedicine(first, "Appro Point");
    await chooseMedicine(second, "Appro Point");
    const total = () => document.querySelector(".purchase-total")?.textContent;

    // The price as every screen prints it; a quantity keeps its own rule.
    const cases: [string, string, string, string, string][] = [
      ["2", "3.900", "1", "abc", "Total de l'achatTotal incomplet : ligne 2 à corriger—"],
      ["1.500", "3.900", "1", "1.250,50", "Total de l'achatTotal incomplet : ligne 1 à corriger—"],
      ["1.500", "3.900", "1", "", "Total de l'achatTotal incomplet : lignes 1, 2 à corriger—"],
      ["2", "3.900 Ar", "1", "12.5", "Total de l'achat7.812,50 Ar"],
      ["2", "3.900", "1", "1.250,50", "Total de l'achat9.050,50 Ar"],
    ];
    for (const [firstQuantity, firstPrice, secondQuantity, secondPrice, shown] of cases) {
      fireEvent.change(fieldIn(first, "Quantité"), { target: { value: firstQuantity } });
      fireEvent.change(fieldIn(first, "Prix / Boîte"), { target: { value: firstPrice } });
      fireEvent.change(fieldIn(second, "Quantité"), { target: { value: secondQuantity } });
      fireEvent.change(fieldIn(second, "Prix / Boîte"), { target: { value: secondPrice } });
      expect(total(), `${firstQuantity} × ${firstPrice}, ${secondQuantity} × ${secondPrice}`).toBe(shown);
    }
    expect(form.checkValidity()).toBe(true);
    submit();

    await waitFor(() => expect(reload).toHaveBeenCalled());
    expect(await selectRows("SELECT total FROM purchases WHERE supplier_id=$1", [supplierId])).toEqual([{ total: 9050.5 }]);
    expect(await selectRows("SELECT quantity,unit_price FROM purchase_items WHERE product_id=$1 ORDER BY id", [productId])).toEqual([
      { quantity: 2, unit_price: 3900 },
      { quantity: 1, unit_price: 1250.5 },
    ]);
    expect(await selectRows("SELECT stock FROM products WHERE id=$1", [productId])).toEqual([{ stock: 30 }]);
  });

  it("shows a refused batch after \"Erreur : \" as it arrives and keeps the form; a deleted supplier reads \"—\"", async () => {
    const { lastInsertId: productId } = await writeOne(
      "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,purchase_price,stock) " +
        "VALUES ('P-GONE','Appro Disparu','Boîte','','Comprimé',1,30,900,0)",
    );
    const { lastInsertId: supplierId } = await writeOne("INSERT INTO suppliers(name) VALUES ('Grossiste Sud')");
    await writeOne("INSERT INTO purchases(reference,supplier_id,date,total,paid) VALUES ('ACH-ORPHAN',999999,'2026-01-05',100,100)");
    const notify = vi.fn();
    render(<PurchasesPage notify={notify} />);
    const orphan = (await screen.findByText("ACH-ORPHAN")).closest("tr");
    if (!(orphan instanceof HTMLElement)) throw new Error("no history row");
    expect(within(orphan).getByText("—")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Nouvel approvisionnement" }));
    await screen.findByText("Grossiste Sud", { selector: "option" });
    const form = document.querySelector(".modal form");
    const line = document.querySelector(".purchase-line");
    if (!(form instanceof HTMLElement) || !(line instanceof HTMLElement)) throw new Error("no form");
    fireEvent.change(fieldIn(form, "Fournisseur"), { target: { value: String(supplierId) } });
    await chooseMedicine(line, "Appro Disparu");
    await writeOne("DELETE FROM products WHERE id=$1", [productId]);
    submit();

    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith(
        "Erreur : L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.",
        "error",
      ),
    );
    expect(screen.getByRole("button", { name: "Enregistrer et convertir le stock" })).toBeTruthy();
    expect(within(line).getByText("30 Comprimé")).toBeTruthy();
    expect(await selectRows("SELECT id FROM stock_movements WHERE product_id=$1", [productId])).toEqual([]);
  });

  it("says why its lists could not be read in place of the history, and reads again on request", async () => {
    await writeOne("INSERT INTO purchases(reference,supplier_id,date,total,paid) VALUES ('ACH-RETRY',NULL,'2026-02-01',300,300)");
    await writeOne("ALTER TABLE suppliers RENAME TO suppliers_away");
    render(<PurchasesPage />);
    const notice = await screen.findByRole("alert");
    expect(notice.querySelector("p")?.textContent).toBe("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: suppliers)");
    expect(screen.queryByText("Achats enregistrés")).toBeNull();

    await writeOne("ALTER TABLE suppliers_away RENAME TO suppliers");
    fireEvent.click(within(notice).getByRole("button", { name: "Réessayer" }));
    await screen.findByText("ACH-RETRY");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
