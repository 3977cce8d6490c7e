// @vitest-environment happy-dom
// The reports page on a real database: each role's view, the period check,
// a refresh, and the journal printed through the real save dialog.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SqlStatement } from "../db/access";
import { todayIso } from "../db/format";
import { dateFieldText } from "../shell/controls/DateField";
import type { TestHost } from "../testing/host";
import { pdfText } from "../testing/pdfReadBack";

let host: TestHost | undefined;
let folder: string | undefined;

afterEach(async () => {
  cleanup();
  if (host) await host.close();
  host = undefined;
  globalThis.__ZANVEK__ = undefined;
  if (folder) rmSync(folder, { recursive: true, force: true });
  folder = undefined;
});

const today = todayIso();
const firstOfMonth = `${today.slice(0, 7)}-01`;

// This month: a credit sale of 2 boxes of Amoxicilline (cost 2 × 18.000) and
// an expense; last month: one sale outside the default period.
const activity: SqlStatement[] = [
  { sql: "INSERT INTO customers (name) VALUES ('Rasoa')", params: [] },
  {
    sql: "INSERT INTO sales (reference, customer_id, date, subtotal, total, paid, status) VALUES ('VTE-A', 1, $1, 60000, 60000, 10000, 'Crédit')",
    params: [firstOfMonth],
  },
  {
    sql: "INSERT INTO sale_items (sale_id, product_id, product_name, quantity, sale_unit, base_quantity, unit_price, total) VALUES (1, 2, 'Amoxicilline 500 mg', 2, 'Boîte', 60, 30000, 60000)",
    params: [],
  },
  { sql: "INSERT INTO sales (reference, date, total, paid) VALUES ('VTE-OLD', '2000-01-15', 999, 999)", params: [] },
  { sql: "INSERT INTO expenses (date, category, label, amount) VALUES ($1, 'Loyer', 'Loyer', 30000)", params: [today] },
];

async function showReports(role: string | undefined, rows: SqlStatement[] = activity) {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
  vi.resetModules();
  const { writeBatch } = await import("../db/access");
  const { ReportsPage } = await import("./ReportsPage");
  await writeBatch(rows);
  const notify = vi.fn();
  const view = render(<ReportsPage settings={{ pharmacy_name: "Pharmacie Soa", address: "Tana" }} notify={notify} role={role} />);
  expect(view.container.textContent).toBe("Préparation des rapports…");
  await screen.findByRole("heading", { level: 1 }, { timeout: 15_000 });
  return { notify, container: view.container, writeBatch };
}

function cardTexts(container: HTMLElement): string[] {
  return [...container.querySelectorAll(".kpi-card")].map((card) =>
    [card.className, ...[...card.querySelectorAll("span, strong, small")].map((part) => part.textContent)].join(" | "),
  );
}

function documentTitles(container: HTMLElement): string[] {
  return [...container.querySelectorAll(".report-actions button")].map((button) => button.textContent ?? "");
}

function dateInputs(container: HTMLElement): HTMLInputElement[] {
  return [...container.querySelectorAll<HTMLInputElement>(".filter-card input")];
}

const shown = (iso: string) => iso.split("-").reverse().join("/");

// Prints the sales journal through the real save dialog; the names the
// dialog was offered, and the document's text once it holds `line`.
async function printJournal(line: string): Promise<{ asked: unknown[]; text: string }> {
  folder = mkdtempSync(join(tmpdir(), "zanvek-reports-"));
  const path = join(folder, "journal.pdf");
  const asked: unknown[] = [];
  const bridge = host!.bridge;
  globalThis.__ZANVEK__ = {
    invoke: (command, args = {}) => {
      if (command === "dialog|save") asked.push(args.defaultPath);
      return bridge.invoke(command, args);
    },
  };
  host!.scriptSave(path);
  fireEvent.click(screen.getByText("Journal des ventes"));
  await vi.waitFor(() => expect(existsSync(path) ? pdfText(path) : "").toContain(line), { timeout: 15_000 });
  return { asked, text: pdfText(path).replace(/\s+/g, " ") };
}

describe("the reports page", () => {
  it("shows the manager this month's figures, four documents and the best sellers", async () => {
    const { container } = await showReports(undefined);
    expect(screen.getByText("Rapports & PDF")).toBeTruthy();
    expect(screen.getByText("Analyse des ventes, marges, achats et dépenses")).toBeTruthy();
    expect(dateInputs(container).map((input) => input.value)).toEqual([dateFieldText(firstOfMonth), dateFieldText(today)]);
    expect(cardTexts(container)).toEqual([
      "kpi-card blue | Chiffre d'affaires | 60.000 Ar | 1 vente(s)",
      "kpi-card green | Marge brute estimée | 24.000 Ar | Ventes moins coût d'achat",
      "kpi-card orange | Dépenses | 30.000 Ar | 1 opération(s)",
      "kpi-card red | Résultat estimé | -6.000 Ar | Après coût et dépenses",
    ]);
    expect(documentTitles(container)).toEqual([
      "Journal des ventesDétail des encaissements de la période",
      "Situation comptableChiffre d'affaires, charges et résultat",
      "État complet du stockQuantités, lots, valeurs et péremptions",
      "Produits les plus vendusClassement par chiffre d'affaires",
    ]);
    // The tile's icon and the download icon at the right end alike.
    const iconWidths = [...container.querySelectorAll(".report-actions svg")].map((icon) => icon.getAttribute("width"));
    expect(iconWidths).toHaveLength(8);
    expect(new Set(iconWidths)).toEqual(new Set(["17"]));
    expect([...container.querySelectorAll(".top-products > div")].map((entry) => entry.textContent)).toEqual([
      "1Amoxicilline 500 mg60 unité(s) de détail sortie(s)60.000 Ar",
    ]);
  });

  it("gives the seller two cards in the compact grid and two documents", async () => {
    const { container } = await showReports("seller");
    expect(screen.getByText("Rapports autorisés sur les ventes")).toBeTruthy();
    expect(container.querySelector(".kpi-grid")?.className).toBe("kpi-grid compact");
    expect(cardTexts(container).map((card) => card.split(" | ")[1])).toEqual(["Chiffre d'affaires", "Marge brute estimée"]);
    expect([...container.querySelectorAll(".report-actions b")].map((title) => title.textContent)).toEqual([
      "Journal des ventes",
      "Produits les plus vendus",
    ]);
  });

  it("gives the stock keeper only the stock figures and the stock document", async () => {
    const { container } = await showReports("stock");
    expect(screen.getByText("Rapport & PDF — Stocks")).toBeTruthy();
    expect(screen.getByText("État des quantités, valeurs, lots et péremptions")).toBeTruthy();
    expect(container.querySelector(".filter-card")).toBeNull();
    expect(screen.queryByText("Actualiser")).toBeNull();
    expect(cardTexts(container)).toEqual([
      "kpi-card blue | Références actives | 4 | Médicaments suivis",
      "kpi-card green | Valeur du stock | 182.750 Ar | Au coût d’achat",
      "kpi-card orange | Stocks faibles | 0 | Au seuil minimum",
      expect.stringMatching(/^kpi-card purple \| Péremptions proches \| \d \| Dans les 90 jours$/),
    ]);
    expect(container.querySelector(".report-stock-only h2")?.textContent).toBe("Document PDF autorisé");
    expect(documentTitles(container)).toEqual(["État complet du stockQuantités, valeurs, lots, seuils et péremptions"]);
  });

  it("refuses a start after the end, keeps the figures, and reloads on « Actualiser »", async () => {
    const { container, notify } = await showReports("manager");
    const [start, end] = dateInputs(container);
    fireEvent.change(start, { target: { value: "2000-01-16" } });
    fireEvent.change(end, { target: { value: "2000-01-15" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Actualiser" }));
    });
    expect(notify.mock.calls).toEqual([["La date de début doit précéder la date de fin.", "error"]]);
    expect(cardTexts(container)[0]).toBe("kpi-card blue | Chiffre d'affaires | 60.000 Ar | 1 vente(s)");

    fireEvent.change(start, { target: { value: "2000-01-15" } });
    fireEvent.click(screen.getByRole("button", { name: "Actualiser" }));
    await vi.waitFor(
      () => expect(cardTexts(container)[3]).toBe("kpi-card purple | Résultat estimé | 999 Ar | Après coût et dépenses"),
      { timeout: 15_000 },
    );
    expect(screen.getByText("Aucune vente sur cette période.")).toBeTruthy();
    expect(notify).toHaveBeenCalledTimes(1);
  });

  it("reports from the first record when « Du » is left empty, and names the journal after the end alone", async () => {
    const { container, notify } = await showReports("manager");
    const [start] = dateInputs(container);
    fireEvent.change(start, { target: { value: "" } });
    fireEvent.blur(start);
    expect(container.querySelector(".field-error")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Actualiser" }));
    await vi.waitFor(() => expect(cardTexts(container)[0]).toBe("kpi-card blue | Chiffre d'affaires | 60.999 Ar | 2 vente(s)"), {
      timeout: 15_000,
    });
    expect(notify).not.toHaveBeenCalled();

    const journal = await printJournal("VTE-OLD");
    expect(journal.asked).toEqual([`RAPPORT_DES_VENTES_${shown(today).replaceAll("/", "_")}.pdf`]);
    expect(journal.text).toContain(`RAPPORT DES VENTES — - ${shown(today)}`);
  });

  it("shows the figures of the refresh asked for last when two overlap", async () => {
    const { container } = await showReports("manager");
    // Counts the reads under way, to know when both loads have answered.
    const bridge = host!.bridge;
    let started = 0;
    let answered = 0;
    globalThis.__ZANVEK__ = {
      invoke: (command, args = {}) => {
        started += 1;
        return bridge.invoke(command, args).finally(() => {
          answered += 1;
        });
      },
    };
    const [start, end] = dateInputs(container);
    fireEvent.change(start, { target: { value: "2000-01-01" } });
    fireEvent.change(end, { target: { value: "2000-01-31" } });
    fireEvent.click(screen.getByRole("button", { name: "Actualiser" }));
    fireEvent.change(start, { target: { value: firstOfMonth } });
    fireEvent.change(end, { target: { value: today } });
    fireEvent.click(screen.getByRole("button", { name: "Actualiser" }));
    fireEvent.change(start, { target: { value: "2000-01-01" } });
    await act(() => vi.waitFor(() => expect([started, answered]).toEqual([8, 8]), { timeout: 15_000 }));
    expect(cardTexts(container)[0]).toBe("kpi-card blue | Chiffre d'affaires | 60.000 Ar | 1 vente(s)");
  });

  it("shows why in place of the figures when a refresh cannot read", async () => {
    const { container, notify, writeBatch } = await showReports("manager");
    await writeBatch([{ sql: "DROP TABLE expenses", params: [] }]);
    const failures: unknown[] = [];
    const bridge = host!.bridge;
    globalThis.__ZANVEK__ = {
      invoke: (command, args = {}) =>
        bridge.invoke(command, args).catch((error: unknown) => {
          failures.push(error);
          throw error;
        }),
    };
    fireEvent.change(dateInputs(container)[0], { target: { value: "2000-01-01" } });
    fireEvent.click(screen.getByRole("button", { name: "Actualiser" }));
    await act(() => vi.waitFor(() => expect(failures).toEqual([expect.stringContaining("expenses")]), { timeout: 15_000 }));
    await act(() => vi.waitFor(() => expect(container.querySelector(".read-error")).not.toBeNull(), { timeout: 15_000 }));
    expect(container.querySelector(".read-error")?.textContent).toBe("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: expenses)Réessayer");
    expect(cardTexts(container)).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
  });

  it("prints the period's sales journal through the save dialog, named after its period", async () => {
    await showReports("seller");
    const { asked, text } = await printJournal("VTE-A");
    expect(asked).toEqual([`RAPPORT_DES_VENTES_${shown(firstOfMonth).replaceAll("/", "_")}_${shown(today).replaceAll("/", "_")}.pdf`]);
    expect(text).toContain(`RAPPORT DES VENTES ${shown(firstOfMonth)} - ${shown(today)}`);
    expect(text).toContain(`${shown(firstOfMonth)} VTE-A Rasoa Crédit 10.000 Ar 60.000 Ar`);
    expect(text).toContain("TOTAL 10.000 Ar 60.000 Ar");
  });

  it("prints the full stock for the stock keeper, read afresh at the press", async () => {
    const { writeBatch } = await showReports("stock");
    await writeBatch([{ sql: "UPDATE products SET active = 0 WHERE code = 'MED-003'", params: [] }]);
    folder = mkdtempSync(join(tmpdir(), "zanvek-reports-"));
    const path = join(folder, "stock.pdf");
    host!.scriptSave(path);
    fireEvent.click(screen.getByText("État complet du stock"));
    await vi.waitFor(() => expect(existsSync(path) ? pdfText(path) : "").toContain("3 produit(s)"), { timeout: 15_000 });
    const text = pdfText(path);
    expect(text).toContain("ÉTAT DU STOCK");
    const names = ["Amoxicilline 500 mg", "Eau distillée 1 L", "Paracétamol 500 mg"];
    const positions = names.map((name) => text.indexOf(name));
    expect(positions.every((position) => position >= 0)).toBe(true);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    expect(text).not.toContain("SRO sachet");
  });
});
