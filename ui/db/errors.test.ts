import { describe, expect, it } from "vitest";
import { errorText, parseNumber } from "./errors";

describe("errorText", () => {
  it.each([
    [new Error("Aucune ligne valide à importer."), "Aucune ligne valide à importer."],
    ["Error: database is locked", "database is locked"],
    ["ERROR:  x", "x"],
    ["error returned from database: UNIQUE constraint failed", "error returned from database: UNIQUE constraint failed"],
    ["Error: Error: x", "Error: x"],
    [{ message: "" }, "[object Object]"],
    [undefined, ""],
    [null, ""],
    ["", ""],
    [0, ""],
    [false, ""],
    [42, "42"],
  ])("%j gives %j", (err, expected) => {
    expect(errorText(err)).toBe(expected);
  });
});

describe("parseNumber", () => {
  it.each([
    ["1 234,50", 1234.5],
    ["12,5", 12.5],
    ["12.5", 12.5],
    ["1\u202f234", 1234],
    ["1\u00a0234", 1234],
    ["\t7\n", 7],
    ["-3", -3],
    ["1e3", 1000],
    [42, 42],
    ["", 0],
    [" ", 0],
    [null, 0],
    [undefined, 0],
    ["abc", 0],
    ["12 Ar", 0],
    ["1.234,5", 0],
    ["1,234,567", 0],
    ["-0", 0],
    ["1e999", 0],
  ])("%j gives %j", (value, expected) => {
    expect(Object.is(parseNumber(value), expected)).toBe(true);
  });
});
