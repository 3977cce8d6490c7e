import { describe, expect, it } from "vitest";
import {
  correctionStatements,
  countDifference,
  countStatements,
  initialCountValues,
  listedProducts,
  readCorrection,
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
    [undefined, 0],
    ["40", 0],
    ["43.5", 3.5],
    ["43,5", 3.5],
    ["1 040", 1000],
    ["", -40],
    [" 12 ", -28],
    ["12,5", -27.5],
    ["40,1234567", 0.123457],
    ["abc", null],
    ["-1", null],
  ])("a count field holding %j differs by %j", (text, difference) => {
    expect(countDifference(amox, text)).toBe(difference);
  });

  it("starts every field at the loaded stock, as a person types it", () => {
    expect(initialCountValues([amox, para, product(4, "Sirop", 12.5)])).toEqual({ 1: "40", 2: "450", 4: "12,5" });
  });
});

function batch(result: ReturnType<typeof countStatements>) {
  if (!result.ok) throw new Error(result.message);
  return result.statements;
}

describe("countStatements", () => {
  it("writes the count, one line per medicine, and a stock and movement for each that differs", () => {
    const statements = batch(countStatements([amox, para, zinc], { 1: "35", 2: "450", 3: "" }, "INV-X", "2026-12-17"));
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

  it("holds a count and its difference to six decimals", () => {
    const statements = batch(countStatements([product(5, "Sirop", 0.3)], { 5: "0,1000004" }, "INV-R", "2026-12-17"));
    expect(statements[1].params).toEqual([{ __lastInsertId: 0 }, 5, 0.3, 0.1, -0.2]);
  });

  it("is the count row alone with no medicine", () => {
    expect(batch(countStatements([], {}, "INV-Y", "2026-12-17"))).toHaveLength(1);
  });

  it.each([
    ["-1", "Amoxicilline : nombre illisible (ex. 5 000 ou 12,5)"],
    ["abc", "Amoxicilline : nombre illisible (ex. 5 000 ou 12,5)"],
    ["12,5kg", "Amoxicilline : nombre illisible (ex. 5 000 ou 12,5)"],
  ])("refuses a count field of %j before writing anything: %j", (typed, message) => {
    expect(countStatements([para, amox], { 1: typed }, "INV-Z", "2026-12-17")).toEqual({ ok: false, message });
  });
});

describe("corrections", () => {
  it.each([
    ["12.5", { ok: true, newStock: 12.5 }],
    ["12,5", { ok: true, newStock: 12.5 }],
    ["0", { ok: true, newStock: 0 }],
    ["", { ok: false, message: "Nouveau stock total en unités de détail : valeur obligatoire" }],
    ["-3", { ok: false, message: "Nouveau stock total en unités de détail : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["x", { ok: false, message: "Nouveau stock total en unités de détail : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["1,005", { ok: false, message: "Nouveau stock total en unités de détail : au plus 2 décimales" }],
  ])("a new stock of %j reads %j", (typed, expected) => {
    expect(readCorrection({ ...startCorrection(amox), new_stock: typed })).toEqual(expected);
  });

  it("starts from the stock as a person types it", () => {
    expect(startCorrection({ ...amox, stock: 0.1 + 0.2 }).new_stock).toBe("0,3");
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
