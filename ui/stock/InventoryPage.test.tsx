// @vitest-environment happy-dom
// The inventory page on the real host: what it lists, a count, a correction
// and an import, as the user does them.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { pdfText } from "../testing/pdfReadBack";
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

async function renderPage() {
  vi.resetModules();
  const { InventoryPage } = await import("./InventoryPage");
  const { selectRows } = await import("../db/access");
  const notify = vi.fn();
  const reload = vi.fn(async () => undefined);
  render(<InventoryPage settings={{}} notify={notify} reload={reload} />);
  await screen.findAllByText("MED-001", {}, { timeout: 15_000 });
  return { notify, reload, selectRows };
}

function button(text: string) {
  const found = screen.getAllByText(text).map((node) => node.closest("button")).find((node) => node !== null);
  if (!found) throw new Error(`no button ${text}`);
  return found;
}

describe("InventoryPage", () => {
  it("says why the medicines could not be read, offers no count of an empty list, and reads again on request", async () => {
    vi.resetModules();
    const { writeOne } = await import("../db/access");
    await writeOne("ALTER TABLE stock_counts RENAME TO stock_counts_away");
    const { InventoryPage } = await import("./InventoryPage");
    render(<InventoryPage settings={{}} notify={vi.fn()} reload={vi.fn(async () => undefined)} />);
    const notice = await screen.findByRole("alert", {}, { timeout: 15_000 });
    expect(notice.querySelector("p")?.textContent).toMatch(/^Lecture impossible : .*stock_counts/);
    fireEvent.click(button("Inventaire manuel"));
    expect(screen.queryByText("Commencer le comptage")).toBeNull();
    expect(screen.queryByText("Nouvel inventaire manuel")).toBeNull();
    await writeOne("ALTER TABLE stock_counts_away RENAME TO stock_counts");
    fireEvent.click(button("Réessayer"));
    await screen.findAllByText("MED-001", {}, { timeout: 15_000 });
    expect(screen.getByText("Commencer le comptage")).toBeTruthy();
  });

  it("narrows the automatic list by the search, and keeps the search on the manual tab", async () => {
    await renderPage();
    const rows = () => document.querySelectorAll("tbody tr").length;
    expect(rows()).toBe(4);
    fireEvent.change(screen.getByPlaceholderText("Nom, code, lot, catégorie…"), { target: { value: "med-002" } });
    expect(rows()).toBe(1);
    fireEvent.click(button("Inventaire manuel"));
    expect(screen.getAllByText("Ajuster")).toHaveLength(1);
    expect(screen.getByText("0 inventaire(s) validé(s)")).toBeTruthy();
  });

  it("validates a count typed in the window: stock, movement and history", async () => {
    const { notify, reload, selectRows } = await renderPage();
    fireEvent.click(button("Inventaire manuel"));
    fireEvent.click(button("Commencer le comptage"));
    const fields = document.querySelectorAll(".count-row input");
    expect(fields).toHaveLength(4);
    fireEvent.change(fields[0], { target: { value: "12,5" } });
    await act(async () => {
      fireEvent.click(button("Valider et ajuster le stock"));
    });
    await waitFor(() => expect(notify).toHaveBeenCalledWith(expect.stringMatching(/^Inventaire INV-.+ validé et stock ajusté\.$/)));
    await waitFor(() => expect(reload).toHaveBeenCalled());
    expect(screen.queryByText("Inventaire physique du stock")).toBeNull();
    await screen.findByText("1 inventaire(s) validé(s)");
    const [first] = await selectRows<{ stock: number }>("SELECT stock FROM products WHERE active=1 ORDER BY name LIMIT 1");
    expect(first.stock).toBe(12.5);
    expect(await selectRows("SELECT COUNT(*) n FROM stock_count_items")).toEqual([{ n: 4 }]);
  });

  it("stores a correction with its reason", async () => {
    const { notify, selectRows } = await renderPage();
    fireEvent.click(button("Inventaire manuel"));
    fireEvent.click(screen.getAllByText("Ajuster")[0].closest("button")!);
    const form = document.querySelector(".modal form");
    if (!(form instanceof HTMLFormElement)) throw new Error("no form");
    fireEvent.change(form.querySelector("input")!, { target: { value: "3" } });
    fireEvent.change(form.querySelector("textarea")!, { target: { value: "Casse" } });
    await act(async () => {
      fireEvent.submit(form);
    });
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Stock ajusté et mouvement enregistré."));
    expect(await selectRows("SELECT type,reason FROM stock_movements")).toEqual([{ type: "Ajustement", reason: "Casse" }]);
  });

  it("imports a chosen CSV file and reports what it did; an empty one is refused", async () => {
    const { notify, selectRows } = await renderPage();
    const chooser = document.querySelector('input[type="file"]');
    if (!(chooser instanceof HTMLInputElement)) throw new Error("no chooser");
    expect(chooser.accept).toBe(".csv,.xlsx,.xls");
    const csv = new File(["Code;Nom;Stock détail\nNEW-9;Nouveau;12,5\nMED-001;Remplacé;3\n"], "stock.csv");
    await act(async () => {
      fireEvent.change(chooser, { target: { files: [csv] } });
    });
    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith(
        "Import terminé : 1 ajouté(s), 1 mis à jour : nom, stock. Les conditionnements ont été convertis en stock de détail.",
      ),
    );
    expect(await selectRows("SELECT code,name,stock FROM products WHERE code IN ('NEW-9','MED-001') ORDER BY code")).toEqual([
      { code: "MED-001", name: "Remplacé", stock: 3 },
      { code: "NEW-9", name: "Nouveau", stock: 12.5 },
    ]);
    await screen.findByText("NEW-9");

    await act(async () => {
      fireEvent.change(chooser, { target: { files: [new File([""], "vide.csv")] } });
    });
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Import impossible : Le fichier est vide.", "error"));
  });

  it("prints the listed medicines as the inventory list", async () => {
    await renderPage();
    const folder = mkdtempSync(join(tmpdir(), "zanvek-inventaire-"));
    const path = join(folder, "inventaire.pdf");
    host.scriptSave(path);
    fireEvent.change(screen.getByPlaceholderText("Nom, code, lot, catégorie…"), { target: { value: "med-002" } });
    fireEvent.click(button("Générer PDF"));
    await waitFor(() => expect(existsSync(path)).toBe(true));
    await waitFor(() => expect(pdfText(path)).toContain("1 produit(s)"));
    const text = pdfText(path);
    expect(text).toContain("INVENTAIRE DES MÉDICAMENTS");
    expect(text).toContain("MED-002");
    expect(text).not.toContain("MED-001");
    rmSync(folder, { recursive: true, force: true });
  });
});
