import { describe, expect, it } from "vitest";
import { linesAtSeparators } from "./textFit";

// Ten characters to a line, a word wrap standing in for the document's.
const fits = (line: string) => line.length <= 10;
function wrap(text: string): string[] {
  const lines: string[] = [];
  let current = "";
  for (const word of text.split(" ")) {
    const joined = current === "" ? word : `${current} ${word}`;
    if (joined.length <= 10 || current === "") current = joined;
    else {
      lines.push(current);
      current = word;
    }
  }
  return [...lines, current];
}

describe("linesAtSeparators", () => {
  it.each<[string, string, string[]]>([
    ["a line that fits stays whole", "12 34 / 56", ["12 34 / 56"]],
    ["a break after the slash, not inside a number", "12 34 / 56 78", ["12 34 /", "56 78"]],
    ["a break after the comma", "Lot 4, Ivato", ["Lot 4,", "Ivato"]],
    ["parts that fit together share a line", "A, B, C, Ivandry", ["A, B, C,", "Ivandry"]],
    ["a part too long for a line is wrapped", "Antananarivo Renivohitra, 101", ["Antananarivo", "Renivohitra,", "101"]],
    ["no separator: wrapped as before", "aa bb cc dd ee", ["aa bb cc", "dd ee"]],
    ["a line break typed in the setting stays", "Lot 4\nIvato", ["Lot 4", "Ivato"]],
  ])("%s", (_case, text, lines) => {
    expect(linesAtSeparators(text, fits, wrap)).toEqual(lines);
  });
});
