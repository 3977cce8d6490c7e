import { describe, expect, it } from "vitest";
import { stockStateFoot, stockStateRow, type StockProduct } from "./stockStateRows";

const tablets: StockProduct = {
  code: "PARA500",
  name: "Paracétamol 500 mg",
  category: "Antalgiques",
  batch_number: "L2301",
  expiry_date: "2026-09-30",
  purchase_unit: "Boîte",
  sub_unit: "Plaquette",
  sale_unit: "Comprimé",
  unit: "Boîte",
  sub_per_purchase: 10,
  detail_per_sub: 10,
  purchase_price: 8000,
  sale_price: 200,
  stock: 234,
};

describe("stockStateRow", () => {
  it.each<[string, StockProduct, string[]]>([
    [
      "all three levels",
      tablets,
      ["PARA500", "Paracétamol 500 mg", "Antalgiques", "L2301", "30/09/2026", "2 Boîte + 3 Plaquette + 4 Comprimé", "234 Comprimé", "200 Ar", "18.720 Ar"],
    ],
    [
      "no detail part when the rest is zero",
      { ...tablets, stock: 450 },
      ["PARA500", "Paracétamol 500 mg", "Antalgiques", "L2301", "30/09/2026", "4 Boîte + 5 Plaquette", "450 Comprimé", "200 Ar", "36.000 Ar"],
    ],
    [
      "a value with a fraction, and missing optional fields",
      { code: "SIR", name: "Sirop", purchase_unit: "Carton", sale_unit: "Flacon", sub_per_purchase: 3, detail_per_sub: 1, purchase_price: 1000, sale_price: 450, stock: 5 },
      ["SIR", "Sirop", "—", "—", "—", "1 Carton + 2 Flacon", "5 Flacon", "450 Ar", "1.666,67 Ar"],
    ],
    [
      "a negative stock",
      { ...tablets, stock: -12.5, category: "", batch_number: null },
      ["PARA500", "Paracétamol 500 mg", "—", "—", "30/09/2026", "0 Comprimé", "-12,50 Comprimé", "200 Ar", "-1.000 Ar"],
    ],
    [
      "no sale unit",
      { code: "X", name: "Gaze", stock: 0.25, sale_unit: "", purchase_price: 0, sale_price: 0 },
      ["X", "Gaze", "—", "—", "—", "0,25 unité", "0,25 ", "0 Ar", "0 Ar"],
    ],
  ])("%s", (_case, product, cells) => {
    expect(stockStateRow(product)).toEqual(cells);
  });
});

describe("stockStateFoot", () => {
  it("counts the rows and totals the unrounded values", () => {
    const third = { purchase_price: 1000, sub_per_purchase: 3, detail_per_sub: 1, stock: 1 };
    // 333,33… three times is 1.000 Ar, not 999,99 Ar.
    expect(stockStateFoot([third, third, third])).toEqual([
      { content: "3 produit(s)", colSpan: 8, styles: { halign: "right" } },
      { content: "1.000 Ar", styles: { halign: "right" } },
    ]);
  });

  it("lowers the total by a negative stock's value", () => {
    expect(stockStateFoot([tablets, { ...tablets, stock: -34 }])[1]).toEqual({ content: "16.000 Ar", styles: { halign: "right" } });
  });

  it("reads 0 produit(s) and 0 Ar for an empty list", () => {
    expect(stockStateFoot([]).map((cell) => typeof cell === "object" && cell !== null && "content" in cell && cell.content)).toEqual(["0 produit(s)", "0 Ar"]);
  });
});
