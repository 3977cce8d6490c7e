import { afterEach, describe, expect, it, vi } from "vitest";
import { csvCell, csvCellText, formatDate, formatMoney, formatNumber, makeReference, payslipNumber, todayIso } from "./format";

// Runs under every zone that timeZones.test.ts starts it in.
const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;

describe("formatMoney", () => {
  it.each([
    [0, "0 Ar"],
    [null, "0 Ar"],
    [undefined, "0 Ar"],
    ["", "0 Ar"],
    [false, "0 Ar"],
    [Number.NaN, "0 Ar"],
    [-0, "0 Ar"],
    ["-0", "0 Ar"],
    [1234, "1.234 Ar"],
    [1234.5, "1.234,50 Ar"],
    [1234.001, "1.234,00 Ar"],
    [999.999, "1.000,00 Ar"],
    [-1234567.891, "-1.234.567,89 Ar"],
    [1.005, "1,01 Ar"],
    [2.675, "2,68 Ar"],
    [123456789, "123.456.789 Ar"],
    [500000, "500.000 Ar"],
    ["2500", "2.500 Ar"],
    [" 12 ", "12 Ar"],
    [true, "1 Ar"],
    ["12,5", "NaN Ar"],
    ["1 234", "NaN Ar"],
    ["0x10", "NaN Ar"],
  ])("%j gives %j", (value, expected) => {
    expect(formatMoney(value)).toBe(expected);
  });
});

describe("formatNumber", () => {
  it.each([
    [2.5, "2,50"],
    [0.333333, "0,33"],
    [1000000, "1.000.000"],
    [-2, "-2"],
    [null, "0"],
    [450, "450"],
  ])("%j gives %j", (value, expected) => {
    expect(formatNumber(value)).toBe(expected);
  });
});

describe("formatDate", () => {
  it.each([
    ["2027-12-31", "31/12/2027"],
    ["2025-03-01 10:20:30", "01/03/2025"],
    ["2025-03-01T23:30:00Z", "01/03/2025"],
    ["2026-03-05T21:30:00+00:00", "05/03/2026"],
    ["2026-01-01T00:30:00+03:00", "01/01/2026"],
    ["", "—"],
    [null, "—"],
    [undefined, "—"],
    [0, "—"],
    ["31/12/2027", "31/12/2027"],
    ["fin 2027", "fin 2027"],
    ["12/2027", "12/2027"],
  ])("%j gives %j", (value, expected) => {
    expect(formatDate(value)).toBe(expected);
  });
});

describe("todayIso and makeReference", () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  // 00:30 on 5 March in Antananarivo (UTC+3) is still 4 March in UTC.
  const todayByZone: Record<string, string> = { UTC: "2026-03-04", "Indian/Antananarivo": "2026-03-05" };

  it.runIf(zone in todayByZone)("todayIso gives the local calendar day", () => {
    vi.useFakeTimers({ now: new Date("2026-03-04T21:30:00Z"), toFake: ["Date"] });
    expect(todayIso()).toBe(todayByZone[zone]);
  });

  it.each([
    [undefined, 0, "REF-MJUOHS00-0000"],
    ["VTE", 0.2, "VTE-MJUOHS00-7777"],
    ["garde", 0.999999, "garde-MJUOHS00-ZZZY"],
  ])("prefix %j with random %j gives %j", (prefix, random, expected) => {
    vi.useFakeTimers({ now: new Date("2026-01-01T00:00:00.000Z"), toFake: ["Date"] });
    vi.spyOn(Math, "random").mockReturnValue(random);
    expect(makeReference(prefix)).toBe(expected);
  });

  it("always has four random characters from 0-9 and A-Z", () => {
    for (let i = 0; i < 500; i += 1) expect(makeReference("ACH")).toMatch(/^ACH-[0-9A-Z]{8}-[0-9A-Z]{4}$/);
  });

  it("payslip numbers take the period and the tail of a reference", () => {
    expect(payslipNumber("2026-01", "REF-MJUOHS00-7QK2")).toBe("PAY-202601-0-7QK2");
    expect(payslipNumber("2026-03")).toMatch(/^PAY-202603-[0-9A-Z]-[0-9A-Z]{4}$/);
  });
});

describe("csvCell", () => {
  it.each([
    [null, ""],
    [undefined, ""],
    [0, "0"],
    [1234.5, "1234.5"],
    [true, "true"],
    ["Amoxicilline 500", "Amoxicilline 500"],
    ["a;b", '"a;b"'],
    ['Sirop "enfant"', '"Sirop ""enfant"""'],
    ["ligne 1\nligne 2", '"ligne 1\nligne 2"'],
    ["a,b", "a,b"],
    ["a\rb", '"a\rb"'],
    ["ligne\r\n", '"ligne\r\n"'],
    ["=HYPERLINK(\"http://x\";\"x\")", '"\'=HYPERLINK(""http://x"";""x"")"'],
    ["+33 cmd", "'+33 cmd"],
    ["@SUM(A1)", "'@SUM(A1)"],
    ["-2+3", "'-2+3"],
    ["\tcalc", "'\tcalc"],
    ["\rcalc", '"\'\rcalc"'],
    ["a=b", "a=b"],
    ["'=déjà", "''=déjà"],
    ["'déjà", "'déjà"],
    [-12.5, "-12.5"],
    [-0.25, "-0.25"],
  ])("%j gives %j", (value, expected) => {
    expect(csvCell(value)).toBe(expected);
  });

  it.each(["=1+2", "+33 cmd", "-x", "@A1", "\tx", "\rx", "sans formule", "'apostrophe", "'=x", "-"])(
    "%j comes back from its cell as it was",
    (text) => {
      expect(csvCellText(csvCell(text).replace(/^"|"$/g, ""))).toBe(text);
    },
  );
});
