import { describe, expect, it } from "vitest";
import { normalizeHeaders, parseImportDate } from "./importFormat";
import { importRow } from "./importRow";

describe("normalizeHeaders", () => {
  it("lets the rightmost of two columns with one name give the value", () => {
    const row = normalizeHeaders(importRow([["Prix achat", 1], ["Nom", "N"], ["PRIX-ACHAT", 2]]));
    expect([...row]).toEqual([["prix_achat", 2], ["nom", "N"]]);
  });
});

describe("parseImportDate", () => {
  it.each([
    [undefined, ""],
    ["", ""],
    [0, ""],
    [false, ""],
    [new Date(2027, 11, 31, 23, 59), "2027-12-31"],
    [new Date(2027, 0, 1, 0, 0), "2027-01-01"],
    [46752, "2027-12-31"],
    [46752.9, "2027-12-31"],
    [1, "1900-01-01"],
    [59, "1900-02-28"],
    [60, "1900-02-29"],
    [61, "1900-03-01"],
    [0.5, "1900-01-00"],
    [2958465, "9999-12-31"],
    [2958466, "2958466"],
    [-3, "-3"],
    ["31/12/2027", "2027-12-31"],
    [" 31-12-2027 ", "2027-12-31"],
    ["2027-12-31", "2027-12-31"],
    ["12/2027", "12/2027"],
    ["1/2/2027", "1/2/2027"],
    ["31/02/2027", "2027-02-31"],
    [true, "true"],
  ])("%j gives %j", (value, text) => {
    expect(parseImportDate(value)).toBe(text);
  });
});
