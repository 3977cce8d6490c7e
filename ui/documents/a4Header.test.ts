import { describe, expect, it } from "vitest";
import { bandEntries } from "./a4Header";

describe("bandEntries", () => {
  it.each<[string, Record<string, string>, [string, string], [string[], string[]]]>([
    [
      "everything set",
      { address: "Lot II A", phone: "034 11", nif: "123", stat: "456" },
      ["Lot II A  •  Tél. 034 11", "NIF: 123  •  STAT: 456"],
      [["Lot II A", "Tél. 034 11"], ["NIF: 123", "STAT: 456"]],
    ],
    ["nothing set", {}, ["", ""], [[], []]],
    ["empty texts count as not set", { address: "", phone: "", nif: "", stat: "" }, ["", ""], [[], []]],
    ["phone without address", { phone: "034 11" }, ["  •  Tél. 034 11", ""], [["Tél. 034 11"], []]],
    ["stat without nif", { stat: "456" }, ["", "  •  STAT: 456"], [[], ["STAT: 456"]]],
    ["address and nif alone", { address: "Lot II A", nif: "123" }, ["Lot II A", "NIF: 123"], [["Lot II A"], ["NIF: 123"]]],
  ])("%s", (_case, settings, lines, parts) => {
    const entries = bandEntries(settings);
    expect(entries.map((entry) => entry.line)).toEqual(lines);
    expect(entries.map((entry) => entry.parts)).toEqual(parts);
  });
});
