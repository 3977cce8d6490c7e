import { describe, expect, it } from "vitest";
import { shownLongEnough, stillMs } from "./useStillContent";

describe("shownLongEnough", () => {
  it.each([
    ["the second click of a quick double click", 80, false],
    ["the second click of a slow double click", 400, false],
    ["a click as the list is still changing", 20, false],
    ["a click on what was shown before the change", -30, false],
    ["a click once the list stood still", stillMs, true],
    ["a click long after", 60_000, true],
  ])("%s", (_case, afterChange, counts) => {
    expect(shownLongEnough(1000, 1000 + afterChange)).toBe(counts);
  });
});
