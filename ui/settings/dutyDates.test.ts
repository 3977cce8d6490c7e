import { describe, expect, it } from "vitest";
import { localIsoDate } from "../db/format";
import { proposeDutyEnd } from "./dutyDates";

describe("proposeDutyEnd", () => {
  it.each([
    ["2025-01-01", "Hebdomadaire", "2025-01-07"],
    ["2025-12-28", "Hebdomadaire", "2026-01-03"],
    ["2025-01-01", "Quinzaine", "2025-01-15"],
    ["2024-02-20", "Quinzaine", "2024-03-05"],
    ["2025-02-20", "Quinzaine", "2025-03-06"],
    ["2025-01-15", "Mensuelle", "2025-02-14"],
    ["2025-01-01", "Mensuelle", "2025-01-31"],
    ["2025-01-28", "Mensuelle", "2025-02-27"],
    ["2025-01-31", "Mensuelle", "2025-02-27"],
    ["2024-01-28", "Mensuelle", "2024-02-27"],
    ["2024-01-31", "Mensuelle", "2024-02-28"],
    ["2024-02-01", "Mensuelle", "2024-02-29"],
    ["2024-02-29", "Mensuelle", "2024-03-28"],
    ["2025-03-31", "Mensuelle", "2025-04-29"],
    ["2025-12-15", "Mensuelle", "2026-01-14"],
    ["2025-12-31", "Mensuelle", "2026-01-30"],
    // Across the clock changes of zones that have them, and in a restored cycle.
    ["2025-03-28", "Hebdomadaire", "2025-04-03"],
    ["2025-10-24", "Quinzaine", "2025-11-07"],
    ["2025-01-31", "Annuelle", "2025-02-27"],
  ])("%s %s ends %s", (start, cycle, end) => {
    expect(proposeDutyEnd(start, cycle)).toBe(end);
  });

  it.each(["", "2025-01", "2025-1-01", "2025-02-30", "2025-13-01", "abc"])("proposes nothing for the start %j", (start) => {
    expect(proposeDutyEnd(start, "Hebdomadaire")).toBeNull();
  });

  it("writes a calendar date with four, two and two digits", () => {
    expect(localIsoDate(new Date(2025, 0, 5))).toBe("2025-01-05");
    expect(localIsoDate(new Date(2026, 11, 31, 23, 59))).toBe("2026-12-31");
  });
});
