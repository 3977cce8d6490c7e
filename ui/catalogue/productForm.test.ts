import { describe, expect, it } from "vitest";
import { formatMoney } from "../db/format";
import { levelPrices } from "../db/units";
import { blankProduct, conversionCount, editProductBatch, formFromRow, newProductBatch, productFormKeys, productValues, type ProductForm } from "./productForm";
import { sampleProduct } from "./sampleProduct";

const form = (changes: Partial<ProductForm>): ProductForm => ({ ...blankProduct, code: "M1", name: "Méd", sale_price: "200", ...changes });

describe("blankProduct", () => {
  it("holds the 24 keys in column order and previews one box as 10 tablets", () => {
    expect(Object.keys(blankProduct)).toEqual([...productFormKeys]);
    expect(conversionCount(blankProduct)).toBe(10);
  });

  it.each([
    [{ sub_per_purchase: "", detail_per_sub: "" }, 1],
    [{ sub_per_purchase: "0", detail_per_sub: "10" }, 0],
    [{ sub_per_purchase: "2.5", detail_per_sub: "4" }, 10],
  ] satisfies [Partial<ProductForm>, number][])("previews %j as %d", (changes, count) => {
    expect(conversionCount(form(changes))).toBe(count);
  });
});

describe("price levels of the form", () => {
  it.each([
    { changes: { detail_per_sub: "10", sub_per_purchase: "10" }, hints: ["2.000 Ar", "20.000 Ar"], stored: [2000, 20000] },
    { changes: { detail_per_sub: "10", sub_per_purchase: "10", sale_price_sub: "1800" }, hints: ["1.800 Ar", "18.000 Ar"], stored: [1800, 18000] },
    { changes: { sale_price_sub: 0, sale_price_purchase: 0 }, hints: ["0 Ar", "0 Ar"], stored: [0, 0] },
  ] satisfies { changes: Partial<ProductForm>; hints: string[]; stored: number[] }[])("$changes", ({ changes, hints, stored }) => {
    const values = form(changes);
    const prices = levelPrices(values);
    expect([formatMoney(prices.sub), formatMoney(prices.purchase)]).toEqual(hints);
    expect(productValues(values).slice(12, 14)).toEqual(stored);
  });
});

describe("productValues", () => {
  it("trims code and name, fills empty units and numbers, and reads the choices", () => {
    const values = productValues(
      form({ code: "  M1 ", name: " Méd ", sale_unit: "", purchase_unit: "", sub_per_purchase: "", detail_per_sub: "", supplier_id: "3", fractional_sale: 1 }),
    );
    expect(values).toEqual(["M1", "Méd", "", "", "", "", "Unité", "Boîte", "Plaquette", "Unité", 1, 1, 200, 200, 1, "", 0, 200, 0, 0, "", "", 3, 0]);
  });

  it("turns a stored row into the same values", () => {
    const row = { ...sampleProduct, supplier_id: null };
    expect(productValues(formFromRow(row))).toEqual(productFormKeys.map((key) => row[key]));
  });
});

describe("save batches", () => {
  it.each([
    { stock: "", statements: 1 },
    { stock: "0", statements: 1 },
    { stock: "450", statements: 2 },
  ])("a new medicine with stock $stock is $statements statement(s)", ({ stock, statements }) => {
    const batch = newProductBatch(form({ code: " MED-9 ", stock }));
    expect(batch).toHaveLength(statements);
    expect(batch[0].sql).toMatch(/^INSERT INTO products \(code, name, .*prescription_required\) VALUES \(\$1, .*\$24\)$/);
    expect(batch[0].minRowsAffected).toBeUndefined();
    if (statements === 2) {
      expect(batch[1].params.slice(0, 5)).toEqual([{ __lastInsertId: 0 }, "Entrée", 450, "Stock initial en unités de détail", "MED-9"]);
      expect(batch[1].params[5]).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    }
  });

  it.each([
    { stock: "440", stored: 450, delta: -10 },
    { stock: "450", stored: 450, delta: 0 },
    { stock: "0.5", stored: 0, delta: 0.5 },
  ])("an edit from $stored to $stock adjusts by $delta", ({ stock, stored, delta }) => {
    const batch = editProductBatch(form({ stock }), 7, stored);
    expect(batch[0]).toMatchObject({ minRowsAffected: 1 });
    expect(batch[0].sql).toMatch(/^UPDATE products SET code=\$1, .*prescription_required=\$24, updated_at=CURRENT_TIMESTAMP WHERE id=\$25$/);
    expect(batch[0].params).toHaveLength(25);
    expect(batch[0].params[24]).toBe(7);
    if (delta === 0) {
      expect(batch).toHaveLength(1);
      return;
    }
    expect(batch[1].params.slice(0, 4)).toEqual([7, "Ajustement", delta, "Modification de la fiche"]);
    expect(batch[1].params[4]).toMatch(/^MOD-[0-9A-Z]+-[0-9A-Z]{4}$/);
  });
});
