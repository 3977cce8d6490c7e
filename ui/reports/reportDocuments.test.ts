// What the three period documents are handed, from a report made by hand.
import { describe, expect, it } from "vitest";
import { accountingSummary, bestSellersTable, salesJournal } from "./reportDocuments";
import { summarisePeriod, type BestSeller } from "./reportFigures";

const stock = { products: 0, stock_value: 0, low_count: 0, expiry_count: 0 };

const items: BestSeller[] = [
  { product_id: 1, product_name: "Paracétamol 500 mg", base_quantity: 25, revenue: 5_000, cost: 2_250 },
  { product_id: 999, product_name: "Ancien produit", base_quantity: 2.5, revenue: 2_500, cost: null },
];

const report = summarisePeriod(
  [
    { id: 1, reference: "VTE-A", date: "2025-06-01", customer: null, status: "Payée", paid: 4_500, total: 4_500 },
    { id: 2, reference: "VTE-B", date: "2025-06-30", customer: "Rasoa", status: "Crédit", paid: 1_000, total: 4_000 },
  ],
  [{ id: 1, date: "2025-06-02", amount: 9_000 }],
  items,
  stock,
);

describe("the period documents", () => {
  it("adds up revenue, cost, expenses and result, a missing cost counting 0", () => {
    expect(report).toMatchObject({ revenue: 8_500, cost: 2_250, expense: 9_000, profit: 8_500 - 2_250 - 9_000 });
  });

  it("the journal: one row per sale, counter sales as « Comptoir », paid and total summed at the foot", () => {
    expect(salesJournal(report, "2025-06-01", "2025-06-30")).toEqual({
      title: "RAPPORT DES VENTES 01/06/2025 - 30/06/2025",
      columns: ["Date", "Référence", "Client", "Statut", "Payé", "Total"],
      rows: [
        ["01/06/2025", "VTE-A", "Comptoir", "Payée", "4.500 Ar", "4.500 Ar"],
        ["30/06/2025", "VTE-B", "Rasoa", "Crédit", "1.000 Ar", "4.000 Ar"],
      ],
      footRow: ["TOTAL", "", "", "", "5.500 Ar", "8.500 Ar"],
    });
  });

  it("the accounting summary: four lines, a negative result with its sign", () => {
    expect(accountingSummary(report, "", "2025-06-30")).toEqual({
      title: "SITUATION COMPTABLE — - 30/06/2025",
      columns: ["Indicateur", "Montant"],
      rows: [
        ["Chiffre d’affaires", "8.500 Ar"],
        ["Coût des médicaments vendus", "2.250 Ar"],
        ["Dépenses", "9.000 Ar"],
        ["Résultat estimé", "-2.750 Ar"],
      ],
      footRow: null,
    });
  });

  it("the best sellers: every row, the margin of a line without medicine being its revenue", () => {
    expect(bestSellersTable(report)).toEqual({
      title: "PRODUITS LES PLUS VENDUS",
      columns: ["Médicament", "Quantité en unités détail", "Chiffre d’affaires", "Marge estimée"],
      rows: [
        ["Paracétamol 500 mg", "25", "5.000 Ar", "2.750 Ar"],
        ["Ancien produit", "2,50", "2.500 Ar", "2.500 Ar"],
      ],
      footRow: null,
    });
  });

  it("an empty period still gives the journal its foot of zeros", () => {
    const empty = summarisePeriod([], [], [], stock);
    expect(salesJournal(empty, "2025-08-01", "2025-08-31")).toMatchObject({
      rows: [],
      footRow: ["TOTAL", "", "", "", "0 Ar", "0 Ar"],
    });
    expect(bestSellersTable(empty).rows).toEqual([]);
  });
});
