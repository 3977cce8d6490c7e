// The dates the staff page proposes and shows, run in each zone by
// timeZones.test.ts.
import { afterEach, describe, expect, it, vi } from "vitest";
import { newDraft } from "./payslips";
import { lastCheckText } from "./rates";

afterEach(() => {
  vi.useRealTimers();
});

// 22:30 UTC on 31 March is already 1 April in Antananarivo (UTC+3).
const localDay: Record<string, string> = {
  UTC: "2026-03-31",
  "Etc/UTC": "2026-03-31",
  "Indian/Antananarivo": "2026-04-01",
};

describe("payslip dates", () => {
  it("proposes the local month and day", () => {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    expect(Object.keys(localDay)).toContain(zone);
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-31T22:30:00Z"));
    const draft = newDraft({ id: 1, base_salary: 1 }, []);
    expect(draft.pay_date).toBe(localDay[zone]);
    expect(draft.period).toBe(localDay[zone].slice(0, 7));
  });

  it("shows the check's own UTC day whatever the zone", () => {
    expect(lastCheckText({ payroll_rates_checked_at: "2026-03-04T22:30:00Z" })).toBe("Dernière vérification : 04/03/2026");
    expect(lastCheckText({ payroll_rates_checked_at: "2026-03-05T10:00:00Z" })).toBe("Dernière vérification : 05/03/2026");
    expect(lastCheckText({ payroll_rates_checked_at: "" })).toBe("Dernière vérification : jamais");
  });
});
