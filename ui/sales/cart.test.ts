import { describe, expect, it } from "vitest";
import { saleFormats } from "../db/units";
import { formatMoney } from "../db/format";
import {
  addToCart,
  baseQuantity,
  cartLineBreach,
  cartRefusal,
  formatAvailable,
  removeCartLine,
  setCartQuantity,
  shownCartAmount,
  shownLineTotal,
  type CartLine,
} from "./cart";
import { boxOfBlisters } from "./testing/fixtures";
import { saleTotals } from "./payment";
import { saleLineRecord } from "./saleBatch";
import type { ProductRow } from "./products";

function formatOf(product: ProductRow, key: string) {
  const found = saleFormats(product).find((format) => format.key === key);
  if (!found) throw new Error(`no format ${key}`);
  return found;
}

function clicks(product: ProductRow, keys: string[], start: CartLine[] = []) {
  let cart = start;
  const refusals: string[] = [];
  for (const key of keys) {
    const change = addToCart(cart, product, formatOf(product, key));
    cart = change.cart;
    if (change.refusal) refusals.push(change.refusal);
  }
  return { cart, refusals };
}

describe("addToCart", () => {
  it("merges clicks on one format, keeps first-added order, and refuses past the stock", () => {
    const product = boxOfBlisters();
    const { cart, refusals } = clicks(product, ["sub", "sub", "detail"]);
    expect(cart.map((line) => [line.lineKey, line.qty, line.factor, line.saleLabel, line.formatPrice])).toEqual([
      ["7-sub", 2, 10, "Plaquette", 1500],
    ]);
    expect(refusals).toEqual(["Stock insuffisant : 1 Boîte disponible."]);
  });

  it("keeps two formats of one product as two lines in their order", () => {
    const { cart } = clicks(boxOfBlisters(), ["detail", "sub", "detail"]);
    expect(cart.map((line) => [line.lineKey, line.qty])).toEqual([
      ["7-detail", 2],
      ["7-sub", 1],
    ]);
  });

  it.each([
    ["short by less than 1e-9", 10 - 5e-10, []],
    ["short by more than 1e-9", 10 - 2e-9, ["Stock insuffisant : 10,00 Comprimé disponible."]],
  ])("a blister of 10 with a stock %s", (_case, stock, refusals) => {
    expect(clicks(boxOfBlisters({ stock }), ["sub"]).refusals).toEqual(refusals);
  });

  it("raises a fractional line by one", () => {
    const product = boxOfBlisters({ fractional_sale: 1 });
    const start = setCartQuantity(clicks(product, ["detail"]).cart, "7-detail", "0.5");
    expect(clicks(product, ["detail"], start).cart[0].qty).toBe(1.5);
  });
});

// The counter's quantity rules, read as the screen and the checkout see
// them: the text typed into a line's field, the line total and "Total à
// payer" shown, the message beside the field, and what the checkout stores
// (quantity and line total) or the refusal it gives instead.
describe("a typed quantity, shown and stored", () => {
  const syrup = boxOfBlisters({ name: "Sirop toux", sale_unit: "Flacon", sub_unit: "", sale_price: 500, stock: 12 });
  const litres = boxOfBlisters({ name: "Soluté", sale_unit: "L", sub_unit: "", sale_price: 2500, stock: 3, fractional_sale: 1 });
  const wholeLitres = { ...litres, fractional_sale: 0 };
  // 20 tablets: one blister of 10 and 5 tablets, so 1,5 blisters are left to this line.
  const shared = setCartQuantity(clicks(boxOfBlisters(), ["sub", "detail"]).cart, "7-detail", "5");
  const alone = (product: ProductRow) => clicks(product, ["detail"]).cart;

  type Stored = { quantity: number; total: number } | string;
  it.each<[string, CartLine[], string, string, string, string, string | null, Stored]>([
    ["2 bottles", alone(syrup), "7-detail", "2", "1.000 Ar", "1.000 Ar", null, { quantity: 2, total: 1000 }],
    ["13 bottles over a stock of 12", alone(syrup), "7-detail", "13", "6.500 Ar", "6.500 Ar", "Stock disponible : 12 Flacon",
      "Quantité à corriger : Sirop toux — Stock disponible : 12 Flacon"],
    ["12 bottles, the whole stock", alone(syrup), "7-detail", "12", "6.000 Ar", "6.000 Ar", null, { quantity: 12, total: 6000 }],
    ["0,5 of a medicine sold whole", alone(syrup), "7-detail", "0,5", "250 Ar", "250 Ar", "au moins 1",
      "Quantité à corriger : Sirop toux — au moins 1"],
    ["1,5 of a medicine sold whole", alone(syrup), "7-detail", "1,5", "750 Ar", "750 Ar", "nombre entier attendu",
      "Quantité à corriger : Sirop toux — nombre entier attendu"],
    ["1,5 tablets", alone(boxOfBlisters()), "7-detail", "1,5", "225 Ar", "225 Ar", "nombre entier attendu",
      "Quantité à corriger : Paracétamol 500 mg — nombre entier attendu"],
    ["1,5 L of a solution not sold in fractions", alone(wholeLitres), "7-detail", "1,5", "3.750 Ar", "3.750 Ar",
      "nombre entier attendu", "Quantité à corriger : Soluté — nombre entier attendu"],
    ["1,5 blisters of 10, 15 tablets", clicks(boxOfBlisters(), ["sub"]).cart, "7-sub", "1,5", "2.250 Ar", "2.250 Ar", null,
      { quantity: 1.5, total: 2250 }],
    ["1,5 blisters of 3, 4,5 tablets", clicks(boxOfBlisters({ detail_per_sub: 3 }), ["sub"]).cart, "7-sub", "1,5", "2.250 Ar",
      "2.250 Ar", "nombre entier de Comprimé attendu (ici 4,5)",
      "Quantité à corriger : Paracétamol 500 mg — nombre entier de Comprimé attendu (ici 4,5)"],
    ["0 of a medicine sold whole", alone(syrup), "7-detail", "0", "0 Ar", "0 Ar", "au moins 1",
      "Quantité à corriger : Sirop toux — au moins 1"],
    ["an emptied field", alone(syrup), "7-detail", "", "0 Ar", "0 Ar", "au moins 1", "Quantité à corriger : Sirop toux — au moins 1"],
    ["0,5 L sold by the litre", alone(litres), "7-detail", "0,5", "1.250 Ar", "1.250 Ar", null, { quantity: 0.5, total: 1250 }],
    ["0.25 L typed with a point", alone(litres), "7-detail", "0.25", "625 Ar", "625 Ar", null, { quantity: 0.25, total: 625 }],
    ["an emptied field sold by the litre", alone(litres), "7-detail", "", "0 Ar", "0 Ar", "au moins 0,01",
      "Quantité à corriger : Soluté — au moins 0,01"],
    ["3,5 L over 3 L", alone(litres), "7-detail", "3,5", "8.750 Ar", "8.750 Ar", "Stock disponible : 3 L",
      "Quantité à corriger : Soluté — Stock disponible : 3 L"],
    ["a half-typed decimal", alone(litres), "7-detail", "0,", "—", "—", null,
      "Quantité à corriger : Soluté — nombre illisible (ex. 5 000 ou 12,5)"],
    ["letters", alone(syrup), "7-detail", "abc", "—", "—", null, "Quantité à corriger : Sirop toux — nombre illisible (ex. 5 000 ou 12,5)"],
    ["1.000, a printed thousand", alone(syrup), "7-detail", "1.000", "—", "—", null,
      "Quantité à corriger : Sirop toux — nombre illisible (ex. 5 000 ou 12,5)"],
    ["3 blisters where 1,5 are left", shared, "7-sub", "3", "4.500 Ar", "5.250 Ar", "Stock disponible : 1,5 Plaquette",
      "Quantité à corriger : Paracétamol 500 mg — Stock disponible : 1,5 Plaquette"],
    ["1,5 blisters where 1,5 are left", shared, "7-sub", "1,5", "2.250 Ar", "3.000 Ar", null, { quantity: 1.5, total: 2250 }],
  ])("%s", (_case, start, key, text, lineShown, totalShown, message, stored) => {
    const cart = setCartQuantity(start, key, text);
    const line = cart.find((candidate) => candidate.lineKey === key);
    if (!line) throw new Error(`no line ${key}`);
    const totals = saleTotals(cart, { discountInput: "0", receivedInput: "", paymentMethod: "Espèces" });
    expect(line.qtyText).toBe(text);
    expect(shownLineTotal(line)).toBe(lineShown);
    expect(shownCartAmount(cart, totals.totalDue)).toBe(totalShown);
    expect(cartLineBreach(cart, line)).toBe(message);
    const refusal = cartRefusal(cart);
    if (typeof stored === "string") {
      expect(refusal).toBe(stored);
    } else {
      expect(refusal).toBeNull();
      expect(saleLineRecord(line)).toMatchObject(stored);
      expect(formatMoney(totals.totalDue)).toBe(totalShown);
    }
  });

  it("changes no other line", () => {
    const changed = setCartQuantity(shared, "7-sub", "3");
    expect(changed[1]).toEqual(shared[1]);
  });

  it("allows no margin above the stock left", () => {
    const tight = clicks(boxOfBlisters({ stock: 9.999999 }), ["detail"]).cart;
    const cart = setCartQuantity(tight, "7-detail", "10");
    expect(cartLineBreach(cart, cart[0])).toBe("Stock disponible : 9,999999 Comprimé");
  });

  it("takes the bound as shown for the bound itself, so the last fraction sells", () => {
    // 20 tablets in blisters of 3: the bound is 6.666… blisters, shown rounded.
    const product = boxOfBlisters({ stock: 20, detail_per_sub: 3, fractional_sale: 1 });
    const over = setCartQuantity(clicks(product, ["sub"]).cart, "7-sub", "7");
    expect(cartLineBreach(over, over[0])).toBe("Stock disponible : 6,666667 Plaquette");
    const typedBack = setCartQuantity(over, "7-sub", "6,666667");
    expect(cartRefusal(typedBack)).toBeNull();
    expect(baseQuantity(typedBack[0])).toBe(20);
  });

  it("marks the other line of the product once one line takes its stock", () => {
    const full = setCartQuantity(clicks(boxOfBlisters(), ["sub", "detail"]).cart, "7-sub", "2");
    expect(cartLineBreach(full, full[1])).toBe("Stock disponible : 0 Comprimé");
  });
});

describe("removeCartLine", () => {
  it("takes one line out and keeps the others in order", () => {
    const { cart } = clicks(boxOfBlisters({ stock: 100 }), ["detail", "sub", "purchase"]);
    expect(removeCartLine(cart, "7-sub").map((line) => line.lineKey)).toEqual(["7-detail", "7-purchase"]);
  });
});

describe("formatAvailable", () => {
  it.each([
    [5, { detail: true, sub: false, purchase: false }],
    [0.5, { detail: false, sub: false, purchase: false }],
    [20, { detail: true, sub: true, purchase: true }],
  ])("with %d tablets in stock", (stock, expected) => {
    const product = boxOfBlisters({ stock });
    const shown = Object.fromEntries(saleFormats(product).map((format) => [format.key, formatAvailable(product, format)]));
    expect(shown).toEqual(expected);
  });
});
