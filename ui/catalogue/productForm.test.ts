import { describe, expect, it } from "vitest";
import { formatMoney } from "../db/format";
import {
  blankProduct,
  conversionCount,
  editProductBatch,
  formFromRow,
  formPrices,
  newProductBatch,
  productFormKeys,
  readProduct,
  type ProductForm,
  type ProductValues,
} from "./productForm";
import { sampleProduct } from "./testing/sampleProduct";

const form = (changes: Partial<ProductForm>): ProductForm => ({
  ...blankProduct,
  code: "M1",
  name: "Méd",
  purchase_price: "0",
  sale_price: "200",
  stock: "0",
  ...changes,
});

function productValues(values: ProductForm): ProductValues {
  const read = readProduct(values);
  if (!read.ok) throw new Error(Object.values(read.problems).join(" ; "));
  return read.values;
}

describe("blankProduct", () => {
  it("holds the 24 keys in column order and previews one box as 10 tablets", () => {
    expect(Object.keys(blankProduct)).toEqual([...productFormKeys]);
    expect(conversionCount(blankProduct)).toBe(10);
  });

  it.each([
    [{ sub_per_purchase: "", detail_per_sub: "" }, 1],
    [{ sub_per_purchase: "0", detail_per_sub: "10" }, 0],
    [{ sub_per_purchase: "2.5", detail_per_sub: "4" }, 10],
    [{ sub_per_purchase: "2,5", detail_per_sub: "4" }, 10],
    [{ sub_per_purchase: "2,5x", detail_per_sub: "4" }, 4],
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
    const prices = formPrices(values);
    expect([formatMoney(prices.sub), formatMoney(prices.purchase)]).toEqual(hints);
    expect(productValues(values).slice(12, 14)).toEqual(stored);
  });
});

describe("productValues", () => {
  it("trims code and name, fills empty units and numbers, and reads the choices", () => {
    const values = productValues(
      form({ code: "  M1 ", name: " Méd ", sale_unit: "", purchase_unit: "", min_stock: "", supplier_id: "3", fractional_sale: 1 }),
    );
    expect(values).toEqual(["M1", "Méd", "", "", "", "", "Unité", "Boîte", "Plaquette", "Unité", 1, 10, 2000, 2000, 1, "", 0, 200, 0, 0, "", "", 3, 0]);
  });

  it("reads numbers the French way and holds quantities to six decimals", () => {
    const values = productValues(form({ purchase_price: "8 000", sale_price: "1 250", stock: "12,5", min_stock: "0,1234" }));
    expect([values[16], values[17], values[18], values[19]]).toEqual([8000, 1250, 12.5, 0.1234]);
  });

  it("reads the prices as the app prints money, the stock and the factors as quantities", () => {
    const values = productValues(
      form({ purchase_price: "28.800", sale_price: "3.500 Ar", sale_price_sub: "1.200", detail_per_sub: "10", stock: "12,5" }),
    );
    expect([values[11], values[12], values[16], values[17], values[18]]).toEqual([10, 1200, 28800, 3500, 12.5]);
    expect(formPrices(form({ sale_price: "3.500", sub_per_purchase: "2", detail_per_sub: "10" }))).toEqual({
      detail: 3500,
      sub: 35000,
      purchase: 70000,
    });
    expect(readProduct(form({ sale_price: "3.500", stock: "1.500", detail_per_sub: "1.000" }))).toEqual({
      ok: false,
      problems: {
        stock: "Stock actuel en Comprimé : nombre illisible (ex. 5 000 ou 12,5)",
        detail_per_sub: "Nombre d'unités détail : nombre illisible (ex. 5 000 ou 12,5)",
      },
    });
  });

  it.each([
    [{ code: "   " }, { code: "Code produit : valeur obligatoire" }],
    [{ name: "" }, { name: "Nom commercial : valeur obligatoire" }],
    [{ stock: "12,5kg" }, { stock: "Stock actuel en Comprimé : nombre illisible (ex. 5 000 ou 12,5)" }],
    [{ stock: "1,0000001" }, { stock: "Stock actuel en Comprimé : au plus 6 décimales" }],
    [{ sale_price: "200,5" }, { sale_price: "Prix vente / Comprimé (Ar) : nombre entier attendu" }],
    [{ sale_price: "" }, { sale_price: "Prix vente / Comprimé (Ar) : valeur obligatoire" }],
    [{ detail_per_sub: "0" }, { detail_per_sub: "Nombre d'unités détail : au moins 0,0001" }],
    [{ sale_price_sub: "abc", sale_unit: "" }, { sale_price_sub: "Prix vente / Plaquette (Ar) : nombre illisible (ex. 5 000 ou 12,5)" }],
  ] satisfies [Partial<ProductForm>, Record<string, string>][])("refuses %j with %j", (changes, problems) => {
    expect(readProduct(form(changes))).toEqual({ ok: false, problems });
  });

  it("turns a stored row into the same values", () => {
    const row = { ...sampleProduct, supplier_id: null };
    expect(productValues(formFromRow(row))).toEqual(productFormKeys.map((key) => row[key]));
  });

  it("keeps stored numbers as they are, cents and all, until they are typed over", () => {
    const stored = { ...sampleProduct, stock: 12.1234567, sale_price_sub: 0, purchase_price: 6840.5, sale_price: 150.25 };
    const edited = formFromRow(stored);
    expect([edited.stock, edited.sale_price_sub, edited.purchase_price, edited.sale_price]).toEqual([12.1234567, 0, 6840.5, 150.25]);
    expect(productValues({ ...edited, fractional_sale: 1 })).toEqual(
      productFormKeys.map((key) => (key === "fractional_sale" ? 1 : stored[key])),
    );
    expect(readProduct({ ...edited, purchase_price: "6 840,50" })).toEqual({
      ok: false,
      problems: { purchase_price: "Prix d'achat / Boîte (Ar) : nombre entier attendu" },
    });
    expect(productValues({ ...edited, purchase_price: "6 841" })[16]).toBe(6841);
  });
});

describe("save batches", () => {
  it.each([
    { stock: "0", statements: 1 },
    { stock: "450", statements: 2 },
  ])("a new medicine with stock $stock is $statements statement(s)", ({ stock, statements }) => {
    const batch = newProductBatch(productValues(form({ code: " MED-9 ", stock })));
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
    { stock: "0,5", stored: 0, delta: 0.5 },
    { stock: "0,3", stored: 0.1, delta: 0.2 },
    { stock: "20", stored: 19.999999999999996, delta: 0 },
  ])("an edit from $stored to $stock adjusts by $delta, while the stock is still $stored", ({ stock, stored, delta }) => {
    const batch = editProductBatch(productValues(form({ stock })), 7, stored);
    expect(batch[0]).toMatchObject({ minRowsAffected: 1 });
    expect(batch[0].sql).toMatch(
      /^UPDATE products SET code=\$1, .*prescription_required=\$24, updated_at=CURRENT_TIMESTAMP WHERE id=\$25 AND stock=\$26$/,
    );
    expect(batch[0].params).toHaveLength(26);
    expect(batch[0].params.slice(24)).toEqual([7, stored]);
    if (delta === 0) {
      expect(batch).toHaveLength(1);
      return;
    }
    expect(batch[1].params.slice(0, 4)).toEqual([7, "Ajustement", delta, "Modification de la fiche"]);
    expect(batch[1].params[4]).toMatch(/^MOD-[0-9A-Z]+-[0-9A-Z]{4}$/);
  });
});
