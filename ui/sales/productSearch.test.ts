import { describe, expect, it } from "vitest";
import { matchingRows } from "../shell/textSearch";
import { productIndex } from "./productSearch";
import { boxOfBlisters } from "./testing/fixtures";

describe("productIndex", () => {
  const products = [
    boxOfBlisters({ id: 1, name: "amoxicilline", code: "AMX-1", barcode: "111", generic_name: "", category: "Antibiotique" }),
    boxOfBlisters({ id: 2, name: "Éther", code: "ETH", barcode: null, generic_name: null, category: "" }),
    boxOfBlisters({ id: 3, name: "Sirop toux", code: "SRP", barcode: "222", generic_name: "dextro sirupus", category: "" }),
  ];
  const ids = (text: string) => matchingRows(productIndex(products), text).map((product) => product.id);

  it.each([
    ["", [1, 2, 3]],
    ["AMOXI", [1]],
    ["amx-1", [1]],
    ["222", [3]],
    ["dextro", [3]],
    ["antibiotique", []],
    ["dextro ", [3]],
    ["sirop ", [3]],
    ["toux ", []],
    ["lineamx", []],
    ["ether", []],
    ["éth", [2]],
  ])("search %j shows %j", (text, expected) => {
    expect(ids(text)).toEqual(expected);
  });

  it("shows every matching product, in loaded order", () => {
    const many = Array.from({ length: 15 }, (_, i) => boxOfBlisters({ id: i + 1 }));
    expect(matchingRows(productIndex(many), "").map((product) => product.id)).toEqual(many.map((product) => product.id));
  });
});
