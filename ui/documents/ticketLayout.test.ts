import { describe, expect, it } from "vitest";
import { legalParts, showsLegalLine, ticketWidth } from "./ticketLayout";

describe("ticketWidth", () => {
  it.each<[string, Parameters<typeof ticketWidth>[0], Record<string, string>, number]>([
    ["the argument wins", 58, { thermal_paper_width: "80" }, 58],
    ["the argument as text", "58", {}, 58],
    ["no argument: the setting", undefined, { thermal_paper_width: "58" }, 58],
    ["an argument of 0 counts as absent", 0, { thermal_paper_width: "58" }, 58],
    ["an empty argument counts as absent", "", { thermal_paper_width: "58" }, 58],
    ["a setting of 57", undefined, { thermal_paper_width: "57" }, 80],
    ["an empty setting", undefined, { thermal_paper_width: "" }, 80],
    ["nothing at all", undefined, {}, 80],
    ["any other width", 72, {}, 80],
  ])("%s", (_case, width, settings, expected) => {
    expect(ticketWidth(width, settings)).toBe(expected);
  });
});

describe("the legal line", () => {
  it.each<[Record<string, string>, boolean]>([
    [{}, true],
    [{ receipt_show_legal: "1" }, true],
    [{ receipt_show_legal: "2" }, true],
    [{ receipt_show_legal: "0" }, false],
    [{ receipt_show_legal: "" }, false],
    [{ receipt_show_legal: "oui" }, false],
  ])("%j shows it: %s", (settings, shown) => {
    expect(showsLegalLine(settings)).toBe(shown);
  });

  it.each<[Record<string, string>, string[]]>([
    [{ nif: "123", stat: "456" }, ["NIF: 123", "STAT: 456"]],
    [{ stat: "456" }, ["STAT: 456"]],
    [{ nif: "123", stat: "" }, ["NIF: 123"]],
    [{}, []],
  ])("%j reads %j", (settings, parts) => {
    expect(legalParts(settings)).toEqual(parts);
  });
});
