import { describe, expect, it } from "vitest";
import { boxOfBlisters } from "./testing/fixtures";
import {
  blankPurchaseLine,
  linesKeepingExpiry,
  purchaseRefusal,
  purchaseStatements,
  purchaseTotal,
  receiveFormats,
  supplySuccessMessage,
  updatePurchaseLine,
  type PurchaseField,
  type PurchaseLine,
} from "./supply";

// Boîte of 2 Plaquette of 10 Comprimé, bought at 800 the box.
const medicine = boxOfBlisters({ id: 7 });
const sachets = boxOfBlisters({ id: 9, name: "SRO sachet", purchase_unit: "Carton", sub_unit: "", sale_unit: "Sachet",
  sub_per_purchase: 1, detail_per_sub: 50, purchase_price: 25000 });
// A box of 30 at 1000: 33,33 a tablet.
const thirty = boxOfBlisters({ id: 5, sub_per_purchase: 3, detail_per_sub: 10, purchase_price: 1000 });
// A drum bought at a price imported with more than cents.
const drum = boxOfBlisters({ id: 11, purchase_unit: "Bidon", sub_unit: "", sale_unit: "Bidon", sub_per_purchase: 1,
  detail_per_sub: 1, purchase_price: 6840.505 });
const products = [medicine, sachets, thirty, drum];

describe("receiveFormats", () => {
  it.each([
    ["three levels", medicine, [["purchase", "Boîte", 20, 800], ["sub", "Plaquette", 10, 400], ["detail", "Comprimé", 1, 40]]],
    ["no sub unit", sachets, [["purchase", "Carton", 50, 25000], ["detail", "Sachet", 1, 500]]],
    ["labels missing", boxOfBlisters({ purchase_unit: "", sub_unit: null, sale_unit: "", purchase_price: null }),
      [["purchase", "Conditionnement", 20, 0], ["detail", "Unité", 1, 0]]],
    ["costs by division held to the cent", thirty, [["purchase", "Boîte", 30, 1000], ["sub", "Plaquette", 10, 333.33], ["detail", "Comprimé", 1, 33.33]]],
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
    ["Choisir… resets format and price", { ...typed, product_id: "7", unit_price: "999" }, "product_id", "",
      { product_id: "", receive_key: "purchase", receive_label: "", factor: 1, unit_price: "0" }],
    ["a format replaces a typed price", { ...typed, product_id: "7", unit_price: "999" }, "receive_key", "sub",
      { receive_key: "sub", receive_label: "Plaquette", factor: 10, unit_price: 400 }],
    ["a cost found by division is pre-filled to the cent", { ...typed, product_id: "5" }, "receive_key", "detail",
      { receive_key: "detail", receive_label: "Comprimé", factor: 1, unit_price: 33.33 }],
    ["an unknown format", { ...typed, product_id: "9" }, "receive_key", "sub",
      { receive_key: "sub", receive_label: "", factor: 1, unit_price: "0" }],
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
    ["3", [{ ...chosen, quantity: "12,5", unit_price: "1 250,50" }], null],
    ["3", [{ ...chosen, quantity: "" }], "Quantité : valeur obligatoire"],
    ["3", [{ ...chosen, receive_label: "Boîte", unit_price: "" }], "Prix / Boîte : valeur obligatoire"],
    ["3", [{ ...chosen, receive_label: "Boîte", unit_price: "0" }], null],
    ["3", [{ ...chosen, quantity: "abc" }], "Quantité : nombre illisible (ex. 5 000 ou 12,5)"],
    ["3", [{ ...chosen, quantity: "0" }], "Quantité : au moins 0,01"],
    ["3", [{ ...chosen, receive_label: "Boîte", unit_price: "4000abc" }], "Prix / Boîte : nombre illisible (ex. 5 000 ou 12,5)"],
    ["3", [{ ...chosen, unit_price: "-1" }], "Prix / format : nombre illisible (ex. 5 000 ou 12,5)"],
    ["3", [{ ...chosen, unit_price: "6 840,505" }], "Prix / format : au plus 2 décimales"],
    ["3", [{ ...chosen, unit_price: 6840.505 }], null],
  ])("supplier %j, lines %j", (supplier, lines, refusal) => {
    expect(purchaseRefusal(supplier, lines)).toBe(refusal);
  });
});

describe("purchaseStatements", () => {
  const head = { reference: "ACH-1-BBBB", supplierId: "3", date: "2026-02-01" };
  const line = (overrides: Partial<PurchaseLine>): PurchaseLine => ({ ...blankPurchaseLine, product_id: "7", ...overrides });

  it.each([
    ["5 Plaquette at 450", line({ quantity: "5", receive_label: "Plaquette", factor: 10, unit_price: "450" }), 5, 450, 50, 900,
      2250, "Approvisionnement : 5 Plaquette"],
    ["30 Comprimé at 40", line({ quantity: "30", receive_label: "Comprimé", factor: 1, unit_price: "40" }), 30, 40, 30, 800,
      1200, "Approvisionnement : 30 Comprimé"],
    ["2 Boîte at 850", line({ quantity: "2", receive_label: "Boîte", factor: 20, unit_price: "850" }), 2, 850, 40, 850, 1700,
      "Approvisionnement : 2 Boîte"],
    ["emptied quantity and price", line({ quantity: "", receive_label: "Boîte", factor: 20, unit_price: "" }), 0, 0, 0, 0, 0,
      "Approvisionnement : 0 Boîte"],
    ["unknown medicine", line({ product_id: "99", quantity: "2", receive_label: "Boîte", factor: 20, unit_price: "50" }), 2, 50,
      40, 2.5, 100, "Approvisionnement : 2 Boîte"],
    ["30 Comprimé at 33,33 of a box of 30", line({ product_id: "5", quantity: "30", receive_label: "Comprimé", factor: 1,
      unit_price: "33,33" }), 30, 33.33, 30, 999.9, 999.9, "Approvisionnement : 30 Comprimé"],
    ["0,1 Plaquette of 3", line({ quantity: "0,1", receive_label: "Plaquette", factor: 3, unit_price: "1 000,5" }), 0.1, 1000.5,
      0.3, 6670, 100.05, "Approvisionnement : 0,10 Plaquette"],
    ["30 Comprimé at the pre-filled 33,33 of a box of 30", line({ product_id: "5", quantity: "30", receive_label: "Comprimé",
      factor: 1, unit_price: 33.33 }), 30, 33.33, 30, 1000, 999.9, "Approvisionnement : 30 Comprimé"],
    ["2 Bidon at the pre-filled 6 840,505", line({ product_id: "11", quantity: "2", receive_label: "Bidon", factor: 1,
      unit_price: 6840.505 }), 2, 6840.505, 2, 6840.505, 13681.01, "Approvisionnement : 2 Bidon"],
  ])("%s converts to detail units", (_case, purchaseLine, quantity, unitPrice, base, newPrice, total, reason) => {
    const statements = purchaseStatements(head, [purchaseLine], products);
    const productId = Number(purchaseLine.product_id);
    expect(statements.map((s) => s.params)).toEqual([
      ["ACH-1-BBBB", 3, "2026-02-01", total, total],
      [{ __lastInsertId: 0 }, productId, quantity, unitPrice, purchaseLine.receive_label, base, "", ""],
      ["Entrée", base, "", "", expect.stringContaining(reason), reason, "ACH-1-BBBB", "2026-02-01", productId],
      ["", "", "", "", productId, "", ""],
      [base, newPrice, productId],
    ]);
    expect(statements.map((s) => s.minRowsAffected)).toEqual([undefined, undefined, undefined, undefined, 1]);
    expect(purchaseTotal([purchaseLine])).toBe(total);
    for (const statement of statements) {
      const used = [...statement.sql.matchAll(/\$(\d+)/g)].map((match) => Number(match[1]));
      expect(used).toEqual(statement.params.map((_, i) => i + 1));
    }
  });

  it("names the new batch in the reason used when the stored expiry is kept, and builds 1 + 4n statements", () => {
    const lines = [line({ quantity: "2", receive_label: "Boîte", batch_number: "LOT-9", expiry_date: "2029-05-31" }),
      line({ product_id: "9", receive_label: "Carton", expiry_date: "2029-06-30" })];
    const statements = purchaseStatements(head, lines, products);
    expect(statements).toHaveLength(9);
    expect(statements[2].params[4]).toBe("Approvisionnement : 2 Boîte — nouveau lot LOT-9, péremption 31/05/2029");
    expect(statements[6].params[4]).toBe("Approvisionnement : 1 Carton — nouveau lot, péremption 30/06/2029");
    expect(statements[3].params).toEqual(["LOT-9", "LOT-9", "2029-05-31", "2029-05-31", 7, "2029-05-31", "2029-05-31"]);
  });
});

describe("the success message", () => {
  const head = [{ ...blankPurchaseLine, product_id: "7" }, { ...blankPurchaseLine, product_id: "9" }];
  const results = (keptRows: number[]) => [
    { rowsAffected: 1, lastInsertId: 1 },
    ...keptRows.flatMap((rows) => [1, 1, rows, 1].map((rowsAffected) => ({ rowsAffected, lastInsertId: 1 }))),
  ];

  it.each([
    [[1, 1], "Approvisionnement ACH-2 enregistré et converti en unités de détail."],
    [[0, 1], "Approvisionnement ACH-2 enregistré et converti en unités de détail. Lot et péremption en stock conservés pour " +
      "Paracétamol 500 mg : les unités déjà en stock expirent en premier ; le nouveau lot est noté dans le mouvement."],
    [[0, 0], "Approvisionnement ACH-2 enregistré et converti en unités de détail. Lot et péremption en stock conservés pour " +
      "Paracétamol 500 mg, SRO sachet : les unités déjà en stock expirent en premier ; le nouveau lot est noté dans le mouvement."],
  ])("batch and expiry updates changing %j rows", (rows, message) => {
    expect(supplySuccessMessage("ACH-2", linesKeepingExpiry(head, results(rows)), products)).toBe(message);
  });
});
