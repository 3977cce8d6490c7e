// @vitest-environment happy-dom
// The dashboard as each role sees it, drawn from a real database.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SqlStatement } from "../db/access";
import { todayIso } from "../db/format";
import type { TestHost } from "../testing/host";

let host: TestHost | undefined;

afterEach(async () => {
  cleanup();
  if (host) await host.close();
  host = undefined;
  globalThis.__ZANVEK__ = undefined;
});

async function renderDashboard(role: string | undefined, rows: SqlStatement[], pharmacy: string, beforeRender = () => {}) {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
  vi.resetModules();
  const { writeBatch } = await import("../db/access");
  const { DashboardPage } = await import("./DashboardPage");
  await writeBatch(rows);
  beforeRender();
  const go = vi.fn();
  const view = render(<DashboardPage settings={{ pharmacy_name: pharmacy }} role={role} go={go} />);
  expect(view.container.textContent).toBe("Chargement du tableau de bord…");
  return { go, container: view.container };
}

async function showDashboard(role: string | undefined, rows: SqlStatement[] = [], pharmacy = "Pharmacie Soa") {
  const shown = await renderDashboard(role, rows, pharmacy);
  await screen.findByText("Tableau de bord", {}, { timeout: 15_000 });
  return shown;
}

function cardTexts(container: HTMLElement): string[][] {
  return [...container.querySelectorAll(".kpi-card")].map((card) =>
    [card.className, ...[...card.querySelectorAll("span, strong, small")].map((part) => part.textContent ?? "")],
  );
}

function panelTitles(container: HTMLElement): string[] {
  return [...container.querySelectorAll(".dashboard-grid > section")].map(
    (panel) => `${panel.className}: ${panel.querySelector("h2")?.textContent}`,
  );
}

const today = todayIso();

const activity: SqlStatement[] = [
  { sql: "INSERT INTO customers (name) VALUES ('Rasoa')", params: [] },
  {
    sql: "INSERT INTO sales (reference, customer_id, date, total, paid, status) VALUES ('VTE-A', 1, $1, 10000, 4000, 'Crédit')",
    params: [today],
  },
  { sql: "INSERT INTO sales (reference, customer_id, date, total, paid) VALUES ('VTE-B', 42, $1, 2500, 2500)", params: [today] },
  { sql: "INSERT INTO customer_debts (reference, customer_id, date, description, amount, paid) VALUES ('DET-A', 1, $1, 'Dette', 5000, 2000)", params: [today] },
  { sql: "UPDATE products SET stock = 20, min_stock = 20 WHERE code = 'MED-001'", params: [] },
  { sql: "UPDATE products SET expiry_date = '2020-01-31', batch_number = '' WHERE code = 'MED-003'", params: [] },
  { sql: "INSERT INTO stock_movements (product_id, type, quantity, reason, date) VALUES (2, 'Sortie', -30, 'Vente', '2025-06-05')", params: [] },
  { sql: "INSERT INTO stock_movements (product_id, type, quantity, reason, date) VALUES (3, 'Ajustement', 0, '', '2025-06-06')", params: [] },
  { sql: "INSERT INTO stock_movements (product_id, type, quantity, reason, date) VALUES (4, 'Entrée', 12.5, 'Achat', '2025-06-07')", params: [] },
];

describe("the dashboard", () => {
  it("shows a new database to the manager: the samples' value, and the empty panels", async () => {
    const { container, go } = await showDashboard(undefined);
    expect(screen.getByText("Vue générale de Pharmacie Soa")).toBeTruthy();
    expect(cardTexts(container)).toEqual([
      ["kpi-card blue", "Ventes du jour", "0 Ar", "Ce jour"],
      ["kpi-card green", "Valeur du stock", "182.750 Ar", "4 références"],
      ["kpi-card orange", "Crédits clients", "0 Ar", "Reste à recouvrer"],
      ["kpi-card purple", "Ventes du mois", "0 Ar", "Mois en cours"],
    ]);
    expect(panelTitles(container)).toEqual([
      "panel span2: Ventes récentes",
      "panel: Alertes de stock",
      "panel: Péremptions proches",
      "panel span2: Mouvements de stock récents",
    ]);
    expect(screen.getByText("Aucune vente enregistrée.")).toBeTruthy();
    expect(screen.getByText("Tous les stocks sont suffisants.")).toBeTruthy();
    expect(screen.getByText("Aucune donnée trouvée.")).toBeTruthy();
    expect(container.querySelector(".count.danger")?.textContent).toBe("0");

    fireEvent.click(screen.getByText("Nouvelle vente"));
    fireEvent.click(screen.getByText("Tout voir"));
    expect(go.mock.calls).toEqual([["sales"], ["sales"]]);
  });

  it("shows the manager's lines: sales with their badges, alerts, expiries and movements", async () => {
    const { container } = await showDashboard("manager", activity);
    expect(cardTexts(container).map((card) => card[2])).toEqual(["12.500 Ar", expect.stringMatching(/ Ar$/), "9.000 Ar", "12.500 Ar"]);
    const rows = [...container.querySelectorAll("tbody tr")].map((row) =>
      [...row.querySelectorAll("td")].map((cell) => cell.textContent),
    );
    const shown = today.split("-").reverse().join("/");
    expect(rows).toEqual([
      ["VTE-B", shown, "Client comptoir", "Payée", "2.500 Ar"],
      ["VTE-A", shown, "Rasoa", "Crédit", "10.000 Ar"],
    ]);
    expect([...container.querySelectorAll("tbody .badge")].map((badge) => badge.className)).toEqual([
      "badge success",
      "badge danger",
    ]);
    // Each line's icon box, name block and right-end text.
    const lines = (panel: string) =>
      [...container.querySelectorAll(`${panel} > div`)].map((line) =>
        [...line.children].map((part) => part.className || part.textContent).join(" | "),
      );
    expect(lines(".alert-list")).toEqual([
      "alert-icon red | Paracétamol 500 mgStock : 2 Plaquette | 20 Comprimé min.",
      "alert-icon orange | SRO sachetLot — | 31/01/2020",
    ]);
    expect(lines(".movement-list")).toEqual([
      "move-icon in | Eau distillée 1 LAchat · 07/06/2025 | +12,50",
      "move-icon in | SRO sachetAjustement · 06/06/2025 | 0",
      "move-icon out | Amoxicilline 500 mgVente · 05/06/2025 | -30",
    ]);
    // Every line's icon and the chevron of "Tout voir" are 16 px wide.
    const iconWidths = [...container.querySelectorAll(".alert-icon svg, .move-icon svg, .link-btn svg")].map((icon) => icon.getAttribute("width"));
    expect(iconWidths).toHaveLength(6);
    expect(new Set(iconWidths)).toEqual(new Set(["16"]));
  });

  it("gives the stock keeper the stock cards and panels, and no sale", async () => {
    const { container } = await showDashboard("stock", activity, "");
    expect(screen.getByText("Suivi des stocks de votre pharmacie")).toBeTruthy();
    expect(screen.queryByText("Nouvelle vente")).toBeNull();
    expect(cardTexts(container)).toEqual([
      ["kpi-card blue", "Références actives", "4", "Médicaments suivis"],
      ["kpi-card green", "Valeur du stock", expect.stringMatching(/ Ar$/), "Au coût d’achat"],
      ["kpi-card orange", "Stocks faibles", "1", "À réapprovisionner"],
      ["kpi-card purple", "Péremptions proches", expect.stringMatching(/^\d$/), "Dans les 90 jours"],
    ]);
    expect(panelTitles(container)).toEqual([
      "panel: Alertes de stock",
      "panel: Péremptions proches",
      "panel span2: Mouvements de stock récents",
    ]);
  });

  it("gives the seller the sales cards and only the recent sales", async () => {
    const { container } = await showDashboard("seller", activity);
    expect(screen.getByText("Suivi des ventes de Pharmacie Soa")).toBeTruthy();
    expect(screen.getByText("Nouvelle vente")).toBeTruthy();
    expect(cardTexts(container)).toEqual([
      ["kpi-card blue", "Ventes du jour", "12.500 Ar", "2 opération(s)"],
      ["kpi-card green", "Ventes du mois", "12.500 Ar", "Mois en cours"],
      ["kpi-card orange", "Crédits clients", "9.000 Ar", "Reste à recouvrer"],
      ["kpi-card purple", "Dernières ventes", "2", "Opérations récentes"],
    ]);
    expect(panelTitles(container)).toEqual(["panel span2: Ventes récentes"]);
  });

  it("says why, in French, when one of its reads fails", async () => {
    const failures: unknown[] = [];
    const recordFailures = () => {
      const bridge = host!.bridge;
      globalThis.__ZANVEK__ = {
        invoke: (command, args = {}) =>
          bridge.invoke(command, args).catch((error: unknown) => {
            failures.push(error);
            throw error;
          }),
      };
    };
    const drop = [{ sql: "DROP TABLE customer_debts", params: [] }];
    const { container } = await renderDashboard("manager", drop, "", recordFailures);
    await act(() => vi.waitFor(() => expect(failures).toEqual([expect.stringContaining("customer_debts")]), { timeout: 15_000 }));
    await act(() => vi.waitFor(() => expect(container.querySelector(".read-error")).not.toBeNull(), { timeout: 15_000 }));
    expect(container.querySelector(".read-error")?.textContent).toBe("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: customer_debts)Réessayer");
    expect(container.querySelector(".kpi-card")).toBeNull();
  });
});
