import { describe, expect, it } from "vitest";
import { cellText } from "./cellText";

describe("cellText", () => {
  it.each([
    ["an amount keeps its Ar", "1.250.000 Ar", "1.250.000\u00A0Ar"],
    ["a quantity keeps its unit", "234 Comprimé", "234\u00A0Comprimé"],
    ["a readable stock breaks only between its parts", "2 Boîte + 3 Plaquette", "2\u00A0Boîte + 3\u00A0Plaquette"],
    ["words before a number still break", "Prime de garde n° 1", "Prime de garde n° 1"],
    ["a number at the end", "Ligne 80", "Ligne 80"],
    ["made printable first", "10\u202F000 Ar \u2192", "10\u00A0000\u00A0Ar ?"],
  ])("%s", (_case, text, cell) => {
    expect(cellText(text)).toBe(cell);
  });
});
