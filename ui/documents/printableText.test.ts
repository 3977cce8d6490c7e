import { describe, expect, it } from "vitest";
import { printableText } from "./printableText";

describe("printableText", () => {
  it.each([
    ["French text and the Windows-1252 signs stay", "Réf — Tél. « 1.000,50 Ar » • l’employeur … € œ Ÿ –", "Réf — Tél. « 1.000,50 Ar » • l’employeur … € œ Ÿ –"],
    ["a narrow no-break space", "10\u202F000 Ar", "10\u00A0000 Ar"],
    ["a thin space", "10\u2009000", "10\u00A0000"],
    ["a figure space", "10\u2007000", "10\u00A0000"],
    ["a no-break space stays", "10\u00A0000", "10\u00A0000"],
    ["the minus sign", "\u22125 000", "-5 000"],
    ["signs outside the faces", "≥ 6 ans → 125 ml ✓", "? 6 ans ? 125 ml ?"],
    ["one mark for a character outside the basic plane", "Merci 😀", "Merci ?"],
    ["C1 control codes are no Windows-1252 signs", "a\u0080b", "a?b"],
    ["line breaks stay", "Lot II\nAndohalo\r\n101", "Lot II\nAndohalo\r\n101"],
    ["a letter typed with a combining accent", "Pe\u0301riode", "Période"],
    ["empty", "", ""],
  ])("%s", (_case, text, printed) => {
    expect(printableText(text)).toBe(printed);
  });
});
