import { describe, expect, it } from "vitest";
import type { TypedNumber } from "./numbers";
import { readTypedAmount, type TypedAmount } from "./typedAmount";

const value = (n: number): TypedNumber => ({ state: "value", value: n });
const unreadable: TypedAmount = { state: "unreadable" };
const beyondCents = (rounded: number): TypedAmount => ({ state: "beyondCents", value: rounded });

describe("readTypedAmount", () => {
  it.each<[string, TypedAmount]>([
    // As every screen, ticket and document prints money.
    ["3.900", value(3900)],
    ["12.000", value(12000)],
    ["1.500.000", value(1500000)],
    ["1.250,50", value(1250.5)],
    ["3.900 Ar", value(3900)],
    ["3.900Ar", value(3900)],
    // As a French-speaking person types it.
    ["5 000", value(5000)],
    ["5\u202f000", value(5000)],
    ["1 234,5", value(1234.5)],
    ["12,5", value(12.5)],
    ["12.5", value(12.5)],
    ["0,01", value(0.01)],
    ["0", value(0)],
    ["  42 ", value(42)],
    ["", { state: "empty" }],
    ["  ", { state: "empty" }],
    // Past the cent: refused, never rounded.
    ["0,505", beyondCents(0.51)],
    ["1 250,5055", beyondCents(1250.51)],
    ["0,001", beyondCents(0)],
    ["1,50", value(1.5)],
    // Not money.
    ["-3", unreadable],
    ["+3", unreadable],
    ["1e3", unreadable],
    ["abc", unreadable],
    ["4000abc", unreadable],
    ["Ar", unreadable],
    ["12,5,3", unreadable],
    ["50 00", unreadable],
    ["1.000.5", unreadable],
  ])("%j reads as %j", (text, expected) => {
    expect(readTypedAmount(text)).toEqual(expected);
  });

  it("takes a sign only where the field allows one", () => {
    expect(readTypedAmount("-1.500", { allowNegative: true })).toEqual(value(-1500));
    expect(readTypedAmount("-0", { allowNegative: true })).toEqual(value(0));
  });
});
