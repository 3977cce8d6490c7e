import { describe, expect, it } from "vitest";
import { readExpiryCell } from "./expiryCell";

describe("readExpiryCell", () => {
  it.each([
    [undefined, ""],
    ["", ""],
    ["  ", ""],
    [0, ""],
    [false, ""],
    [new Date(2027, 11, 31, 23, 59), "2027-12-31"],
    [new Date(2027, 0, 1, 0, 0), "2027-01-01"],
    [46752, "2027-12-31"],
    [46752.9, "2027-12-31"],
    [1, "1900-01-01"],
    [59, "1900-02-28"],
    [61, "1900-03-01"],
    [2958465, "9999-12-31"],
    ["31/12/2027", "2027-12-31"],
    [" 31-12-2027 ", "2027-12-31"],
    ["1/2/2027", "2027-02-01"],
    ["2027-12-31", "2027-12-31"],
    // A month and year, as boxes print them: the last day of that month.
    ["12/2028", "2028-12-31"],
    ["01/2027", "2027-01-31"],
    ["02/2028", "2028-02-29"],
    ["02/2027", "2027-02-28"],
    ["EXP 01/2027", "2027-01-31"],
    ["Exp. 03-2027", "2027-03-31"],
    ["exp:4/2027", "2027-04-30"],
    ["03-2027", "2027-03-31"],
  ])("%j gives %j", (value, text) => {
    expect(readExpiryCell(value)).toBe(text);
  });

  it.each([
    [60, "the 29 February 1900 that never was"],
    [0.5, "day 0"],
    [-3, "a negative number"],
    [2958466, "past 9999"],
    [1e12, "a large number"],
    [Number.NaN, "not a number"],
    [new Date(Number.NaN), "an invalid date"],
    ["31/02/2027", "an impossible day"],
    ["2027-02-31", "an impossible day, year first"],
    ["00/12/2027", "day 0"],
    ["13/2027", "month 13"],
    ["00/2027", "month 0"],
    ["31/12/27", "a year of two digits"],
    ["fin 2027", "words"],
    ["12/2027/1", "a stray part"],
    [true, "a flag"],
  ])("%j names no day (%s)", (value, _why) => {
    expect(readExpiryCell(value)).toBeNull();
  });
});
