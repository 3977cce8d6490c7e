import { describe, expect, it } from "vitest";
import {
  detailPerPurchase,
  detailPerSub,
  levelPrices,
  readableStock,
  saleFormats,
  subPerPurchase,
  unitCost,
  type UnitRecord,
} from "./units";

// A box of 3 blister packs of 10 tablets.
const tablets: UnitRecord = {
  purchase_unit: "Boîte",
  sub_unit: "Plaquette",
  sale_unit: "Comprimé",
  sub_per_purchase: 3,
  detail_per_sub: 10,
  sale_price: 100,
  purchase_price: 2400,
};

describe("factors", () => {
  it.each<[UnitRecord["detail_per_sub"], number]>([
    [undefined, 1],
    [null, 1],
    ["", 1],
    [0, 1],
    [Number.NaN, 1],
    [10, 10],
    ["10", 10],
    [0.5, 0.5],
    [-3, 0.000001],
    ["0", 0.000001],
  ])("detail_per_sub %j gives %j", (value, expected) => {
    expect(detailPerSub({ detail_per_sub: value })).toBe(expected);
    expect(subPerPurchase({ sub_per_purchase: value })).toBe(expected);
  });

  it("multiplies the two levels", () => {
    expect(detailPerPurchase(tablets)).toBe(30);
    expect(detailPerPurchase(undefined)).toBe(1);
  });

  it.each([
    [tablets, 80],
    [{ ...tablets, purchase_price: undefined }, 0],
    [null, 0],
  ])("unitCost of %j is %j", (medicine, expected) => {
    expect(unitCost(medicine)).toBe(expected);
  });
});

describe("levelPrices", () => {
  it.each<[UnitRecord["sale_price_sub"], UnitRecord["sale_price_purchase"], number[]]>([
    [undefined, undefined, [100, 1000, 3000]],
    [null, null, [100, 1000, 3000]],
    [900, null, [100, 900, 2700]],
    [null, 2500, [100, 1000, 2500]],
    [0, null, [100, 0, 0]],
    ["", "", [100, 1000, 3000]],
    ["900", "0", [100, 900, 0]],
  ])("sub %j, purchase %j give %j", (sub, purchase, expected) => {
    const prices = levelPrices({ ...tablets, sale_price_sub: sub, sale_price_purchase: purchase });
    expect([prices.detail, prices.sub, prices.purchase]).toEqual(expected);
  });

  it("holds derived prices to the cent", () => {
    const prices = levelPrices({ ...tablets, sub_per_purchase: 7, detail_per_sub: 3, sale_price: 333.3 });
    expect(prices).toEqual({ detail: 333.3, sub: 999.9, purchase: 6999.3 });
  });

  it("is 0, 0, 0 without a medicine", () => {
    expect(levelPrices(undefined)).toEqual({ detail: 0, sub: 0, purchase: 0 });
  });
});

describe("saleFormats", () => {
  it.each<[string, UnitRecord, [string, string, number, number][]]>([
    [
      "zero level prices are derived",
      { ...tablets, sale_price_sub: 0, sale_price_purchase: 0 },
      [
        ["detail", "Comprimé", 1, 100],
        ["sub", "Plaquette", 10, 1000],
        ["purchase", "Boîte", 30, 3000],
      ],
    ],
    [
      "entered level prices are kept",
      { ...tablets, sale_price_sub: 900, sale_price_purchase: 2500 },
      [
        ["detail", "Comprimé", 1, 100],
        ["sub", "Plaquette", 10, 900],
        ["purchase", "Boîte", 30, 2500],
      ],
    ],
    [
      "one level only",
      { sale_unit: "Sachet", purchase_unit: "Sachet", sub_unit: "", sub_per_purchase: 1, detail_per_sub: 1, sale_price: 1000 },
      [["detail", "Sachet", 1, 1000]],
    ],
    [
      "a purchase unit of another name with factor 1",
      { sale_unit: "Sachet", purchase_unit: "Carton", sub_per_purchase: 1, detail_per_sub: 1, sale_price: 1000 },
      [
        ["detail", "Sachet", 1, 1000],
        ["purchase", "Carton", 1, 1000],
      ],
    ],
    [
      "labels fall back on unit, then the defaults",
      { unit: "Flacon", sale_price: 50 },
      [["detail", "Flacon", 1, 50]],
    ],
    [
      "derived prices held to the cent",
      { ...tablets, sub_per_purchase: 7, detail_per_sub: 3, sale_price: 333.3 },
      [
        ["detail", "Comprimé", 1, 333.3],
        ["sub", "Plaquette", 3, 999.9],
        ["purchase", "Boîte", 21, 6999.3],
      ],
    ],
    [
      "no labels at all",
      { detail_per_sub: 5, sale_price: 10 },
      [
        ["detail", "Unité", 1, 10],
        ["purchase", "Conditionnement", 5, 50],
      ],
    ],
  ])("%s", (_name, medicine, expected) => {
    expect(saleFormats(medicine).map((f) => [f.key, f.label, f.factor, f.price])).toEqual(expected);
  });
});

describe("readableStock", () => {
  it.each([
    [0, "0 Comprimé"],
    [-5, "0 Comprimé"],
    [undefined, "0 Comprimé"],
    [7, "7 Comprimé"],
    [10, "1 Plaquette"],
    [23, "2 Plaquette + 3 Comprimé"],
    [30, "1 Boîte"],
    [67, "2 Boîte + 7 Comprimé"],
    [83, "2 Boîte + 2 Plaquette + 3 Comprimé"],
    [2.5, "2,50 Comprimé"],
    [12.5, "1 Plaquette + 2,50 Comprimé"],
    [36000, "1.200 Boîte"],
    [29.9999999995, "1 Boîte"],
    [9.9999999995, "1 Plaquette"],
  ])("stock %j reads %j", (stock, expected) => {
    expect(readableStock({ ...tablets, stock })).toBe(expected);
  });

  it.each<[string, UnitRecord | undefined, string]>([
    [
      "no sub unit",
      { purchase_unit: "Carton", sub_unit: "", sub_per_purchase: 1, detail_per_sub: 50, sale_unit: "Sachet", stock: 60 },
      "1 Carton + 10 Sachet",
    ],
    ["no labels, factors 1", { sub_per_purchase: 1, detail_per_sub: 1, stock: 4 }, "4 unité"],
    ["only the old unit label", { unit: "Flacon", detail_per_sub: 12, stock: 30 }, "2 Flacon + 6 Flacon"],
    ["no labels with a factor", { detail_per_sub: 12, stock: 13 }, "1 conditionnement + 1 unité"],
    ["no medicine", undefined, "0 unité"],
    ["boxes of 10 blisters of 10", { ...tablets, sub_per_purchase: 10, stock: 450 }, "4 Boîte + 5 Plaquette"],
  ])("%s", (_name, medicine, expected) => {
    expect(readableStock(medicine)).toBe(expected);
  });
});
