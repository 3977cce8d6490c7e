import { describe, expect, it } from "vitest";
import { saleFormats } from "../db/units";
import {
  addToCart,
  baseQuantity,
  formatAvailable,
  removeCartLine,
  setCartQuantity,
  settleCartQuantities,
  typeCartQuantity,
  type CartLine,
} from "./cart";
import { boxOfBlisters } from "./testing/fixtures";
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

describe("setCartQuantity", () => {
  const product = boxOfBlisters();
  const cart = setCartQuantity(clicks(product, ["sub", "detail"]).cart, "7-detail", "5");
  const fractional = clicks(boxOfBlisters({ fractional_sale: 1 }), ["detail"]).cart;

  it.each([
    ["3 blisters beyond the stock left", cart, "7-sub", "3", 1.5],
    ["0 in a whole-unit line", cart, "7-sub", "0", 1],
    ["an emptied whole-unit field", cart, "7-sub", "", 1],
    ["1.5 in a whole-unit line", cart, "7-sub", "1.5", 1.5],
    ["an emptied fractional field", fractional, "7-detail", "", 0.01],
    ["0.25 in a fractional line", fractional, "7-detail", "0.25", 0.25],
  ])("%s gives %s", (_case, start, key, text, expected) => {
    const changed = setCartQuantity(start, key, text);
    expect(changed.find((line) => line.lineKey === key)?.qty).toBe(expected);
    expect(changed.filter((line) => line.lineKey !== key)).toEqual(start.filter((line) => line.lineKey !== key));
  });

  it("allows no margin above the stock left", () => {
    const tight = clicks(boxOfBlisters({ stock: 9.999999 }), ["detail"]).cart;
    expect(setCartQuantity(tight, "7-detail", "10")[0].qty).toBe(9.999999);
  });

  it.each([
    ["a French decimal", "0,5", 0.5, "0,5"],
    ["a point decimal, kept as typed", "0.25", 0.25, "0.25"],
    ["beyond the stock, written back at the bound", "30", 20, "20"],
    ["an unreadable text, left for its field to refuse", "abc", 1, "abc"],
  ])("%s: %j gives %s shown as %j", (_case, text, qty, shown) => {
    const start = clicks(boxOfBlisters({ fractional_sale: 1 }), ["detail"]).cart;
    expect(setCartQuantity(start, "7-detail", text)[0]).toMatchObject({ qty, qtyText: shown });
  });

  it("takes a quantity held at its bound as exact, so the last fraction sells", () => {
    // 20 tablets in blisters of 3: the bound is 6.666… blisters, shown rounded.
    const product = boxOfBlisters({ stock: 20, detail_per_sub: 3, fractional_sale: 1 });
    const held = setCartQuantity(clicks(product, ["sub"]).cart, "7-sub", "7");
    expect(held[0].qtyText).toBe("6,666667");
    const settled = settleCartQuantities(held);
    expect(baseQuantity(settled[0])).toBe(20);
  });

  it("keeps the lower bound when the stock left is below it", () => {
    const full = setCartQuantity(clicks(product, ["sub", "detail"]).cart, "7-sub", "2");
    expect(setCartQuantity(full, "7-detail", "4")[1].qty).toBe(1);
  });
});

describe("typeCartQuantity", () => {
  const start = clicks(boxOfBlisters({ fractional_sale: 1 }), ["sub"]).cart;
  it.each([
    ["", 1],
    [",", 1],
    ["0", 1],
    ["0,", 1],
    ["0,5", 0.5],
    ["1,5", 1.5],
    ["15", 1],
  ])("keeps %j as typed; the line counts %s", (text, qty) => {
    expect(typeCartQuantity(start, "7-sub", text)[0]).toMatchObject({ qtyText: text, qty });
  });

  it("is held to its bounds only when settled", () => {
    const typed = typeCartQuantity(start, "7-sub", "15");
    expect(settleCartQuantities(typed)[0]).toMatchObject({ qty: 2, qtyText: "2" });
    const emptied = typeCartQuantity(start, "7-sub", "");
    expect(settleCartQuantities(emptied)[0]).toMatchObject({ qty: 0.01, qtyText: "0,01" });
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
