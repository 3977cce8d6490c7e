import { describe, expect, it } from "vitest";
import { roundMoney, roundQuantity } from "./money";
import { readImportedNumber, readStoredAmount, readStoredNumber, readTypedNumber, typedText, type TypedNumber } from "./numbers";

const value = (n: number): TypedNumber => ({ state: "value", value: n });
const empty: TypedNumber = { state: "empty" };
const unreadable: TypedNumber = { state: "unreadable" };

describe("readTypedNumber", () => {
  it.each<[string, TypedNumber]>([
    ["5 000", value(5000)],
    ["5\u00a0000", value(5000)],
    ["5\u202f000", value(5000)],
    ["262 680", value(262680)],
    ["1 234 567,25", value(1234567.25)],
    ["12,5", value(12.5)],
    ["12.5", value(12.5)],
    ["0,5", value(0.5)],
    [",5", value(0.5)],
    [".5", value(0.5)],
    ["0.25", value(0.25)],
    ["0.125", value(0.125)],
    ["1.2345", value(1.2345)],
    ["1,000", value(1)],
    ["  42  ", value(42)],
    ["0", value(0)],
    ["007", value(7)],
    ["", empty],
    ["  ", empty],
    ["\u00a0", empty],
    ["-3", unreadable],
    ["+3", unreadable],
    ["1e3", unreadable],
    ["abc", unreadable],
    ["4000abc", unreadable],
    ["12 Ar", unreadable],
    ["1.000,5", unreadable],
    ["1,000.5", unreadable],
    ["1.000", unreadable],
    ["262.680", unreadable],
    ["1.000.000", unreadable],
    ["12,5,3", unreadable],
    ["50 00", unreadable],
    ["5  000", unreadable],
    ["1 2345", unreadable],
    ["12,", unreadable],
    [",", unreadable],
    ["-", unreadable],
    ["Infinity", unreadable],
    ["0x10", unreadable],
  ])("%j reads as %j", (text, expected) => {
    expect(readTypedNumber(text)).toEqual(expected);
  });

  it.each<[string, TypedNumber]>([
    ["-3", value(-3)],
    ["+3", value(3)],
    ["-5 000,5", value(-5000.5)],
    ["-0", value(0)],
    ["--3", unreadable],
    ["- 3", unreadable],
    ["-1.000", unreadable],
  ])("with negatives allowed, %j reads as %j", (text, expected) => {
    const read = readTypedNumber(text, { allowNegative: true });
    expect(read).toEqual(expected);
    if (read.state === "value") expect(Object.is(read.value, -0)).toBe(false);
  });
});

describe("roundMoney and roundQuantity", () => {
  it.each([
    [999.8999999999999, 999.9],
    [333.3 + 666.6, 999.9],
    [1.005, 1.01],
    [-1.005, -1.01],
    [0.125, 0.13],
    [1000.0000000000001, 1000],
    [100 / 3, 33.33],
    [-0.001, 0],
    [123456789012.34, 123456789012.34],
  ])("roundMoney(%d) is %d", (input, expected) => {
    const rounded = roundMoney(input);
    expect(rounded).toBe(expected);
    expect(Object.is(rounded, -0)).toBe(false);
  });

  it.each([
    [21 - 0.1 * 3 - 0.2 * 3 - 0.1, 20],
    [0.1 + 0.2, 0.3],
    [19.999999999999996, 20],
    [3.55e-15, 0],
    [-3.55e-15, 0],
    [1 / 3, 0.333333],
    [2 / 3, 0.666667],
    [12.5, 12.5],
    [-180, -180],
  ])("roundQuantity(%d) is %d", (input, expected) => {
    const rounded = roundQuantity(input);
    expect(rounded).toBe(expected);
    expect(Object.is(rounded, -0)).toBe(false);
  });
});

describe("typedText", () => {
  it.each([
    [12.5, "12,5"],
    [440, "440"],
    [262680, "262680"],
    [1.234, "1,234"],
    [666.6, "666,6"],
    [19.999999999999996, "20"],
    [3.55e-15, "0"],
    [null, ""],
    ["", ""],
  ])("%j is shown as %j and read back as typed", (stored, text) => {
    expect(typedText(stored)).toBe(text);
    if (typeof stored === "number") expect(readTypedNumber(text)).toEqual(value(roundQuantity(stored)));
  });
});

describe("readImportedNumber", () => {
  const nnbsp = "\u202f";
  const nbsp = "\u00a0";
  it.each<[unknown, number | null, number | null]>([
    // cell, as an amount, as a quantity
    // One mark before exactly three digits: thousands in an amount, whichever
    // mark; a quantity reads two ways, which only its medicine settles.
    ["3.500", 3500, null],
    ["28.800", 28800, null],
    ["12.000", 12000, null],
    ["3,500", 3500, null],
    ["1,250,000", 1250000, 1250000],
    ["1,250.50", 1250.5, 1250.5],
    ["-2,500", -2500, null],
    ["1.234,50", 1234.5, 1234.5],
    ["2.500,00", 2500, 2500],
    ["1.500.000", 1500000, 1500000],
    ["3.500 Ar", 3500, null],
    ["12.5", 12.5, 12.5],
    // Ariary carry no thousandths: a mark before three digits that cannot
    // group thousands refuses the amount, and an amount is kept to the cent.
    ["0.125", null, 0.125],
    ["0,125", null, 0.125],
    ["1234.567", null, 1234.567],
    ["1.2345", 1.23, 1.2345],
    ["1,125", 1125, null],
    ["12,345", 12345, null],
    ["1,5", 1.5, 1.5],
    [2.675, 2.68, 2.675],
    ["12,5", 12.5, 12.5],
    ["1 234,50", 1234.5, 1234.5],
    [`1${nnbsp}234`, 1234, 1234],
    [`1${nbsp}234${nbsp}567,5`, 1234567.5, 1234567.5],
    ["\t7\n", 7, 7],
    ["-3", -3, -3],
    ["1e3", 1000, 1000],
    ["0.000001", 0, 0.000001],
    [42, 42, 42],
    [-0, 0, 0],
    ["-0", 0, 0],
    ["N/A", null, null],
    ["", null, null],
    [" ", null, null],
    ["abc", null, null],
    ["12 Ar", 12, null],
    ["12 5", null, null],
    ["1 2345", null, null],
    ["1,234,56", null, null],
    ["1.234,567.5", null, null],
    ["1.234.5", null, null],
    ["0.125.000", null, null],
    ["1e999", null, null],
    [Number.NaN, null, null],
    [true, null, null],
    [new Date(2027, 11, 31), null, null],
    [null, null, null],
  ])("%j reads as %j as an amount and %j as a quantity", (cell, amount, quantity) => {
    expect(readImportedNumber(cell, "amount")).toBe(amount);
    expect(readImportedNumber(cell, "quantity")).toBe(quantity);
  });
});

// One text, read by each purpose: a stored value is a plain decimal, an
// imported cell is read the French way, a typed text strictly.
describe("one text by purpose", () => {
  const typed = (text: string) => {
    const read = readTypedNumber(text);
    return read.state === "value" ? read.value : read.state;
  };
  it.each([
    ["1.000", 1, 1, 1000, "unreadable"],
    ["12,5", Number.NaN, 0, 12.5, 12.5],
    ["5 000", Number.NaN, 0, 5000, 5000],
    ["12.5", 12.5, 12.5, 12.5, 12.5],
    ["abc", Number.NaN, 0, null, "unreadable"],
    ["", 0, 0, null, "empty"],
  ])("%j: stored %s (as an amount %s), imported as an amount %s, typed %s", (text, stored, amount, imported, typedValue) => {
    expect(readStoredNumber(text)).toBe(stored);
    expect(readStoredAmount(text)).toBe(amount);
    expect(readImportedNumber(text, "amount")).toBe(imported);
    expect(typed(text)).toBe(typedValue);
  });
});
