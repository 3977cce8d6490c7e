import { describe, expect, it } from "vitest";
import { boxOfBlisters } from "./fixtures";
import {
  blankPurchaseLine,
  purchaseRefusal,
  purchaseStatements,
  purchaseTotal,
  receiveFormats,
  updatePurchaseLine,
  type PurchaseField,
  type PurchaseLine,
} from "./supply";

// Boîte of 2 Plaquette of 10 Comprimé, bought at 800 the box.
const medicine = boxOfBlisters({ id: 7 });
const sachets = boxOfBlisters({ id: 9, name: "SRO sachet", purchase_unit: "Carton", sub_unit: "", sale_unit: "Sachet",
  sub_per_purchase: 1, detail_per_sub: 50, purchase_price: 25000 });
const products = [medicine, sachets];

describe("receiveFormats", () => {
  it.each([
    ["three levels", medicine, [["purchase", "Boîte", 20, 800], ["sub", "Plaquette", 10, 400], ["detail", "Comprimé", 1, 40]]],
    ["no sub unit", sachets, [["purchase", "Carton", 50, 25000], ["detail", "Sachet", 1, 500]]],
    ["labels missing", boxOfBlisters({ purchase_unit: "", sub_unit: null, sale_unit: "", purchase_price: null }),
      [["purchase", "Conditionnement", 20, 0], ["detail", "Unité", 1, 0]]],
    ["nothing chosen", undefined, []],
  ])("%s", (_case, product, expected) => {
    expect(receiveFormats(product).map((f) => [f.key, f.label, f.factor, f.price])).toEqual(expected);
  });
});

describe("updatePurchaseLine", () => {
  const typed: PurchaseLine = { ...blankPurchaseLine, quantity: "3", batch_number: "L1", expiry_date: "2028-01-31" };
  const apply = (line: PurchaseLine, field: PurchaseField, value: string) =>
    updatePurchaseLine([blankPurchaseLine, line], 1, field, value, products);

  const edits: [string, PurchaseLine, PurchaseField, string, Partial<PurchaseLine>][] = [
    ["picking a medicine takes its purchase unit and price", typed, "product_id", "7",
      { product_id: "7", receive_key: "purchase", receive_label: "Boîte", factor: 20, unit_price: 800 }],
    ["Choisir… resets format and price", { ...typed, product_id: "7", unit_price: 999 }, "product_id", "",
      { product_id: "", receive_key: "purchase", receive_label: "", factor: 1, unit_price: 0 }],
    ["a format replaces a typed price", { ...typed, product_id: "7", unit_price: 999 }, "receive_key", "sub",
      { receive_key: "sub", receive_label: "Plaquette", factor: 10, unit_price: 400 }],
    ["an unknown format", { ...typed, product_id: "9" }, "receive_key", "sub",
      { receive_key: "sub", receive_label: "", factor: 1, unit_price: 0 }],
    ["a typed field is kept as typed", typed, "unit_price", "450", { unit_price: "450" }],
  ];
  it.each(edits)("%s", (_case, line, field, value, expected) => {
    const [first, changed] = apply(line, field, value);
    expect(first).toBe(blankPurchaseLine);
    expect(changed).toEqual({ ...line, ...expected, quantity: "3", batch_number: "L1", expiry_date: "2028-01-31" });
  });
});

describe("purchaseRefusal", () => {
  const chosen = { ...blankPurchaseLine, product_id: "7" };
  it.each([
    ["", [chosen], "Complétez le fournisseur et toutes les lignes."],
    ["3", [], "Complétez le fournisseur et toutes les lignes."],
    ["3", [chosen, blankPurchaseLine], "Complétez le fournisseur et toutes les lignes."],
    ["3", [chosen], null],
  ])("supplier %j", (supplier, lines, refusal) => {
    expect(purchaseRefusal(supplier, lines)).toBe(refusal);
  });
});

describe("purchaseStatements", () => {
  const head = { reference: "ACH-1-BBBB", supplierId: "3", date: "2026-02-01" };
  const line = (overrides: Partial<PurchaseLine>): PurchaseLine => ({ ...blankPurchaseLine, product_id: "7", ...overrides });

  it.each([
    ["5 Plaquette at 450", line({ quantity: "5", receive_label: "Plaquette", factor: 10, unit_price: "450" }), 50, 900, 2250,
      "Approvisionnement : 5 Plaquette"],
    ["30 Comprimé at 40", line({ quantity: "30", receive_label: "Comprimé", factor: 1, unit_price: "40" }), 30, 800, 1200,
      "Approvisionnement : 30 Comprimé"],
    ["2 Boîte at 850", line({ quantity: 2, receive_label: "Boîte", factor: 20, unit_price: 850 }), 40, 850, 1700,
      "Approvisionnement : 2 Boîte"],
    ["emptied quantity and price", line({ quantity: "", receive_label: "Boîte", factor: 20, unit_price: "" }), 0, 0, 0,
      "Approvisionnement : 0 Boîte"],
    ["unknown medicine", line({ product_id: "99", quantity: "2", receive_label: "Boîte", factor: 20, unit_price: "50" }), 40,
      2.5, 100, "Approvisionnement : 2 Boîte"],
  ])("%s converts to detail units", (_case, purchaseLine, base, newPrice, total, reason) => {
    const statements = purchaseStatements(head, [purchaseLine], products);
    const productId = Number(purchaseLine.product_id);
    expect(statements.map((s) => s.params)).toEqual([
      ["ACH-1-BBBB", 3, "2026-02-01", total, total],
      [{ __lastInsertId: 0 }, productId, Number(purchaseLine.quantity), Number(purchaseLine.unit_price), purchaseLine.receive_label,
        base, "", ""],
      [base, newPrice, "", "", "", "", productId],
      [productId, "Entrée", base, reason, "ACH-1-BBBB", "2026-02-01"],
    ]);
    expect(statements[2].minRowsAffected).toBe(1);
    expect(purchaseTotal([purchaseLine])).toBe(total);
    for (const statement of statements) {
      const used = [...statement.sql.matchAll(/\$(\d+)/g)].map((match) => Number(match[1]));
      expect(used).toEqual(statement.params.map((_, i) => i + 1));
    }
  });

  it("passes batch and expiry twice each, and builds 1 + 3n statements", () => {
    const lines = [line({ batch_number: "LOT-9", expiry_date: "2029-05-31" }), line({ product_id: "9" })];
    const statements = purchaseStatements(head, lines, products);
    expect(statements).toHaveLength(7);
    expect(statements[2].params.slice(2, 6)).toEqual(["LOT-9", "LOT-9", "2029-05-31", "2029-05-31"]);
  });
});
