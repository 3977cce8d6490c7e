import { describe, expect, it } from "vitest";
import {
  correctedStock,
  correctionStatements,
  countDifference,
  countStatements,
  initialCountValues,
  listedProducts,
  startCorrection,
  type InventoryProduct,
} from "./inventoryRules";

const product = (id: number, name: string, stock: number, extra: Partial<InventoryProduct> = {}): InventoryProduct => ({
  id,
  code: `MED-${id}`,
  name,
  stock,
  ...extra,
});

const amox = product(1, "Amoxicilline", 40, { category: "Antibiotique", batch_number: "LOT-A" });
const para = product(2, "Paracétamol", 450, { category: null, batch_number: null });
const zinc = product(3, "Zinc", 0);

describe("search", () => {
  it.each([
    ["", ["Amoxicilline", "Paracétamol", "Zinc"]],
    ["AMOX", ["Amoxicilline"]],
    ["med-2", ["Paracétamol"]],
    ["lot-a", ["Amoxicilline"]],
    ["antibio", ["Amoxicilline"]],
    ["paracetamol", []],
  ])("%j lists %j", (search, names) => {
    expect(listedProducts([amox, para, zinc], search).map(({ name }) => name)).toEqual(names);
  });
});

describe("count values and differences", () => {
  it.each([
    [{}, 40, 0],
    [{ 1: 40 }, 40, 0],
    [{ 1: "43.5" }, 43.5, 3.5],
    [{ 1: "" }, 0, -40],
    [{ 1: " 12 " }, 12, -28],
  ])("values %j count %d, a difference of %d", (values, _counted, difference) => {
    expect(countDifference(amox, values)).toBe(difference);
  });

  it("starts every field at the loaded stock", () => {
    expect(initialCountValues([amox, para])).toEqual({ 1: 40, 2: 450 });
  });
});

describe("countStatements", () => {
  it("writes the count, one line per medicine, and a stock and movement for each that differs", () => {
    const statements = countStatements([amox, para, zinc], { 1: "35", 2: 450, 3: "" }, "INV-X", "2026-12-17");
    expect(statements.map(({ sql }) => sql.split("(")[0])).toEqual([
      "INSERT INTO stock_counts",
      "INSERT INTO stock_count_items",
      "UPDATE products SET stock=$1,updated_at=CURRENT_TIMESTAMP WHERE id=$2",
      "INSERT INTO stock_movements",
      "INSERT INTO stock_count_items",
      "INSERT INTO stock_count_items",
    ]);
    expect(statements[0].params).toEqual(["INV-X", "2026-12-17", "Inventaire physique"]);
    expect(statements[1].params).toEqual([{ __lastInsertId: 0 }, 1, 40, 35, -5]);
    expect(statements[2]).toMatchObject({ params: [35, 1], minRowsAffected: 1 });
    expect(statements[3].params).toEqual([1, "Ajustement", -5, "Inventaire physique", "INV-X", "2026-12-17"]);
    expect(statements[4].params).toEqual([{ __lastInsertId: 0 }, 2, 450, 450, 0]);
    expect(statements[5].params).toEqual([{ __lastInsertId: 0 }, 3, 0, 0, 0]);
  });

  it("is the count row alone with no medicine", () => {
    expect(countStatements([], {}, "INV-Y", "2026-12-17")).toHaveLength(1);
  });

  it.each([["-1"], ["abc"]])("refuses a count field of %j before writing anything", (typed) => {
    expect(() => countStatements([amox], { 1: typed }, "INV-Z", "2026-12-17")).toThrow(
      "Le stock compté de « Amoxicilline » doit être un nombre positif ou nul.",
    );
  });
});

describe("corrections", () => {
  it.each([
    ["12.5", 12.5],
    [40, 40],
    ["0", 0],
    ["", null],
    ["-3", null],
    ["x", null],
  ])("a new stock of %j reads %j", (typed, expected) => {
    expect(correctedStock({ ...startCorrection(amox), new_stock: typed })).toBe(expected);
  });

  it("sets the stock without a guard and records the change from the stock shown, trimmed reason", () => {
    const draft = { ...startCorrection(amox), new_stock: "52", reason: "  casse  " };
    expect(correctionStatements(draft, 52, "AJS-1", "2026-12-17")).toEqual([
      { sql: "UPDATE products SET stock=$1,updated_at=CURRENT_TIMESTAMP WHERE id=$2", params: [52, 1] },
      {
        sql: "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) VALUES ($1,$2,$3,$4,$5,$6)",
        params: [1, "Ajustement", 12, "casse", "AJS-1", "2026-12-17"],
      },
    ]);
  });
});
