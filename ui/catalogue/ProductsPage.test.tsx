// @vitest-environment happy-dom
// The medicines page on the real host: the list and its search, a new
// medicine through the form, an edit, a removal and an import.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../testing/host";
import { xlsxBytes } from "./testing/testFiles";

let host: TestHost | undefined;

// The host may answer slowly while every test file runs at once.
const hostWait = { timeout: 15_000 };

afterEach(async () => {
  cleanup();
  if (host) await host.close();
  host = undefined;
  globalThis.__ZANVEK__ = undefined;
});

async function renderFreshPage() {
  vi.resetModules();
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
  const { ProductsPage } = await import("./ProductsPage");
  const { selectRows } = await import("../db/access");
  const notify = vi.fn();
  const reload = vi.fn(async () => undefined);
  render(<ProductsPage settings={{ pharmacy_name: "ZANVEK" }} notify={notify} reload={reload} />);
  await screen.findByText("4 références actives dans la base SQLite", {}, hostWait);
  return { notify, reload, selectRows, testHost: host };
}

function type(label: string | RegExp, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

const shownNames = () => [...document.querySelectorAll("tbody tr td:first-child b")].map((cell) => cell.textContent);

async function submitForm() {
  await act(async () => {
    fireEvent.submit(document.querySelector(".modal form")!);
  });
}

describe("ProductsPage", () => {
  it("lists the active medicines in name order and filters them as one types", async () => {
    await renderFreshPage();
    expect(shownNames()).toEqual(["Amoxicilline 500 mg", "Eau distillée 1 L", "Paracétamol 500 mg", "SRO sachet"]);
    const paracetamol = screen.getByText("Paracétamol 500 mg").closest("tr")!;
    expect(within(paracetamol).getByText("10 Plaquette / Boîte")).toBeTruthy();
    expect(within(paracetamol).getByText("4 Boîte + 5 Plaquette")).toBeTruthy();
    expect(within(paracetamol).getByText("Disponible").className).toBe("badge success");

    fireEvent.change(screen.getByPlaceholderText("Nom, générique, code, code-barres…"), { target: { value: "PARA" } });
    expect(shownNames()).toEqual(["Paracétamol 500 mg"]);
    expect(screen.getByText("1 résultat(s)")).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText("Nom, générique, code, code-barres…"), { target: { value: "zzz" } });
    expect(screen.getByText("Aucun médicament ne correspond à la recherche.")).toBeTruthy();
    expect(screen.getByText("4 références actives dans la base SQLite")).toBeTruthy();
  });

  it("adds, edits and removes a medicine, reloading after each change", async () => {
    const { notify, reload, selectRows } = await renderFreshPage();

    fireEvent.click(screen.getByText("Nouveau médicament"));
    expect(screen.getByText("1 Boîte = 10 Comprimé")).toBeTruthy();
    type("Code produit *", " MED-200 ");
    type("Nom commercial *", "Zinc 20 mg");
    type("Nombre de sous-conditionnements *", "3");
    type("Prix d'achat / Boîte (Ar) *", "6000");
    type("Prix vente / Comprimé (Ar) *", "150");
    type("Stock actuel en Comprimé *", "60");
    expect(screen.getByText("1 Boîte = 30 Comprimé")).toBeTruthy();
    expect(screen.getByText("Si vide : 1.500 Ar")).toBeTruthy();
    expect(screen.getByText("Si vide : 4.500 Ar")).toBeTruthy();
    await submitForm();

    await screen.findByText("5 références actives dans la base SQLite", {}, hostWait);
    expect(notify).toHaveBeenLastCalledWith("Médicament ajouté au stock.");
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1), hostWait);
    expect(screen.queryByText("Nouveau médicament", { selector: "h2" })).toBeNull();
    const [zinc] = await selectRows("SELECT * FROM products WHERE code='MED-200'");
    expect(zinc).toMatchObject({ sale_price_sub: 1500, sale_price_purchase: 4500, stock: 60, sub_per_purchase: 3 });

    const row = screen.getByText("Zinc 20 mg").closest("tr")!;
    fireEvent.click(row.querySelector(".row-actions button:not(.red)")!);
    expect(screen.getByText("Modifier le médicament")).toBeTruthy();
    type("Stock actuel en Comprimé *", "55");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Médicament modifié."), hostWait);
    expect(await selectRows("SELECT type, quantity FROM stock_movements WHERE product_id=$1 ORDER BY id", [zinc.id])).toEqual([
      { type: "Entrée", quantity: 60 },
      { type: "Ajustement", quantity: -5 },
    ]);

    fireEvent.click(screen.getByText("Zinc 20 mg").closest("tr")!.querySelector(".row-actions button.red")!);
    expect(screen.getByText("Zinc 20 mg sera masqué du catalogue, sans effacer son historique.")).toBeTruthy();
    await act(async () => {
      fireEvent.click(screen.getByText("Confirmer"));
    });
    await screen.findByText("4 références actives dans la base SQLite", {}, hostWait);
    expect(notify).toHaveBeenLastCalledWith("Médicament retiré du catalogue.");
    expect(screen.queryByText("Zinc 20 mg")).toBeNull();
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(3), hostWait);
  });

  it("keeps the confirmation open, without a message, when the removal fails", async () => {
    const { notify, reload, testHost } = await renderFreshPage();
    const real = testHost.bridge;
    let refused = false;
    globalThis.__ZANVEK__ = {
      invoke: async (command, args) => {
        if (command === "execute_sqlite_transaction" && JSON.stringify(args).includes("active=0")) {
          refused = true;
          throw "disk I/O error";
        }
        return real.invoke(command, args);
      },
    };
    fireEvent.click(screen.getByText("SRO sachet").closest("tr")!.querySelector(".row-actions button.red")!);
    await act(async () => {
      fireEvent.click(screen.getByText("Confirmer"));
    });
    await waitFor(() => expect(refused).toBe(true), hostWait);
    // The refusal settles in the queue before the page hears of it.
    await act(async () => {
      await new Promise((done) => setTimeout(done, 0));
    });
    expect(screen.getByText("SRO sachet sera masqué du catalogue, sans effacer son historique.")).toBeTruthy();
    expect(notify).not.toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
    expect(screen.getByText("4 références actives dans la base SQLite")).toBeTruthy();
  });

  it("stores one edit and one movement for two submits in one task, typed the French way", async () => {
    const { notify, selectRows } = await renderFreshPage();
    const row = screen.getByText("Paracétamol 500 mg").closest("tr")!;
    fireEvent.click(row.querySelector(".row-actions button:not(.red)")!);
    type("Stock actuel en Comprimé *", "430,5");
    const form = document.querySelector<HTMLFormElement>(".modal form")!;
    await act(async () => {
      fireEvent.submit(form);
      fireEvent.submit(form);
    });
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Médicament modifié."), hostWait);
    expect(notify).toHaveBeenCalledTimes(1);
    expect(await selectRows("SELECT quantity, reason FROM stock_movements")).toEqual([
      { quantity: -19.5, reason: "Modification de la fiche" },
    ]);
  });

  it("says why the catalogue could not be read, in place of its table", async () => {
    vi.resetModules();
    const { startTestHost } = await import("../testing/host");
    host = await startTestHost();
    const { writeOne } = await import("../db/access");
    await writeOne("ALTER TABLE suppliers RENAME TO suppliers_away");
    const { ProductsPage } = await import("./ProductsPage");
    render(<ProductsPage settings={{}} notify={vi.fn()} reload={vi.fn(async () => undefined)} />);
    const notice = await screen.findByRole("alert", {}, hostWait);
    expect(notice.querySelector("p")?.textContent).toMatch(/^Lecture impossible : .*suppliers/);
    expect(document.querySelector("table")).toBeNull();
  });

  it("keeps the form open and says so when the code is taken", async () => {
    const { notify } = await renderFreshPage();
    fireEvent.click(screen.getByText("Nouveau médicament"));
    type("Code produit *", "MED-001");
    type("Nom commercial *", "Doublon");
    type("Prix d'achat / Boîte (Ar) *", "1");
    type("Prix vente / Comprimé (Ar) *", "1");
    type("Stock actuel en Comprimé *", "1");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Le code MED-001 existe déjà dans le catalogue.", "error"), hostWait);
    expect(screen.getByDisplayValue("Doublon")).toBe(screen.getByLabelText("Nom commercial *"));
  });

  it("imports a chosen file and shows the counts", async () => {
    const { notify, reload } = await renderFreshPage();
    const bytes = xlsxBytes({ F: [["Code", "Nom", "Stock"], ["MED-300", "Vitamine C", 20], ["", "sans code", 1]] });
    const file = new File([bytes.slice().buffer], "import.xlsx");
    const input = document.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(input.accept).toBe(".csv,.xlsx,.xls,.doc,.docx");
    await act(async () => {
      fireEvent.change(input, { target: { files: [file] } });
    });
    await screen.findByText("5 références actives dans la base SQLite", {}, hostWait);
    expect(notify).toHaveBeenLastCalledWith("Import terminé : 1 ajouté(s), 0 mis à jour, 1 ignoré(s) : ligne 3 : code manquant.");
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1), hostWait);
  });

  it("opens and saves unchanged a medicine imported with cents, then takes its decimal-sale box", async () => {
    const { notify, selectRows } = await renderFreshPage();
    const csv = "Code;Nom;Unité détail;Conditionnement achat;Prix achat;Prix détail;Stock\n" +
      "LIQ-1;Sirop 1 L;L;Bidon;6 840,50;1 425,75;12,5\n";
    await act(async () => {
      fireEvent.change(document.querySelector('input[type="file"]')!, { target: { files: [new File([csv], "import.csv")] } });
    });
    await screen.findByText("5 références actives dans la base SQLite", {}, hostWait);
    const read = async () => {
      const [row] = await selectRows<Record<string, unknown>>("SELECT * FROM products WHERE code='LIQ-1'");
      const { updated_at: _, ...kept } = row;
      return kept;
    };
    const imported = await read();
    expect(imported).toMatchObject({ purchase_price: 6840.5, sale_price: 1425.75, stock: 12.5, fractional_sale: 0 });

    // Each edit starts once the last save has closed the form.
    const edit = async () => {
      await waitFor(() => expect(document.querySelector(".modal form")).toBeNull(), hostWait);
      fireEvent.click(screen.getByText("Sirop 1 L").closest("tr")!.querySelector(".row-actions button:not(.red)")!);
    };
    await edit();
    expect(screen.getByLabelText("Prix d'achat / Bidon (Ar) *")).toHaveProperty("value", "6840,5");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Médicament modifié."), hostWait);
    expect(await read()).toEqual(imported);

    await edit();
    fireEvent.click(screen.getByLabelText("Autoriser les quantités décimales (ex. 0,5 litre)"));
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenCalledTimes(3), hostWait);
    expect(notify).toHaveBeenLastCalledWith("Médicament modifié.");
    expect(await read()).toEqual({ ...imported, fractional_sale: 1 });
    expect(await selectRows("SELECT COUNT(*) n FROM stock_movements")).toEqual([{ n: 0 }]);

    await edit();
    const price = screen.getByLabelText("Prix d'achat / Bidon (Ar) *");
    fireEvent.change(price, { target: { value: "6 840,50" } });
    act(() => document.querySelector<HTMLFormElement>(".modal form")!.requestSubmit());
    expect(notify).toHaveBeenCalledTimes(3);
    expect(screen.getByRole("alert").textContent).toBe("Prix d'achat / Bidon (Ar) : nombre entier attendu");
    fireEvent.change(price, { target: { value: "6 841" } });
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenCalledTimes(4), hostWait);
    expect(await read()).toEqual({ ...imported, fractional_sale: 1, purchase_price: 6841 });
  });

  it("prints the stock state of the rows the search shows", async () => {
    const { testHost } = await renderFreshPage();
    const folder = mkdtempSync(join(tmpdir(), "zanvek-stock-pdf-"));
    const path = join(folder, "stock.pdf");
    fireEvent.change(screen.getByPlaceholderText("Nom, générique, code, code-barres…"), { target: { value: "para" } });
    testHost.scriptSave(path);
    fireEvent.click(screen.getByText("PDF stock"));
    await waitFor(() => expect(existsSync(path)).toBe(true), hostWait);
    const text = execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" });
    rmSync(folder, { recursive: true, force: true });
    expect(text).toContain("Paracétamol 500 mg");
    expect(text).toContain("1 produit(s)");
    expect(text).not.toContain("Amoxicilline");
  });
});
