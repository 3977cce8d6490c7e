import { afterEach, describe, expect, it, vi } from "vitest";
import {
  blankDuty,
  dutyForm,
  dutyPlanRows,
  dutySaveStatement,
  dutySummary,
  isCurrentDuty,
  isUpcomingDuty,
  shownDuties,
  stateText,
  statusBadgeClass,
  withCycle,
  withStartDate,
  type LoadedDuty,
} from "./dutyRota";

function period(change: Partial<LoadedDuty>): LoadedDuty {
  return {
    id: 1,
    reference: "GARDE-1",
    period_type: "Hebdomadaire",
    start_date: "2025-03-10",
    end_date: "2025-03-16",
    start_time: "08:00",
    end_time: "08:00",
    employee_id: null,
    label: "Pharmacie de garde",
    status: "Planifiée",
    notes: "",
    employee_code: null,
    last_name: null,
    first_name: null,
    ...change,
  };
}

const today = "2025-03-10";

afterEach(() => {
  vi.useRealTimers();
});

describe("new periods and the form's dates", () => {
  it("starts today for a week, at 08:00, unassigned and planned, with a new reference each time", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 11, 28, 23, 30));
    const first = blankDuty();
    expect(first).toEqual({
      reference: expect.stringMatching(/^GARDE-[0-9A-Z]+-[0-9A-Z]{4}$/),
      period_type: "Hebdomadaire",
      start_date: "2025-12-28",
      end_date: "2026-01-03",
      start_time: "08:00",
      end_time: "08:00",
      employee_id: "",
      label: "Pharmacie de garde",
      status: "Planifiée",
      notes: "",
    });
    vi.setSystemTime(new Date(2025, 11, 28, 23, 31));
    expect(blankDuty().reference).not.toBe(first.reference);
  });

  it("keeps a typed end until the start or the cycle changes, and refuses an incomplete start", () => {
    const typed = { ...dutyForm(period({ employee_id: 4 })), end_date: "2025-03-12", status: "Terminée", notes: "x" };
    expect(typed.employee_id).toBe(4);
    expect(withStartDate(typed, "")).toBe(typed);
    expect(withStartDate(typed, "2025-02")).toBe(typed);
    expect(withStartDate(typed, "2025-03-20")).toMatchObject({ start_date: "2025-03-20", end_date: "2025-03-26" });
    expect(withCycle(typed, "Mensuelle")).toMatchObject({ period_type: "Mensuelle", end_date: "2025-04-09" });
    expect(withStartDate({ ...typed, period_type: "Spéciale" }, "2025-01-31").end_date).toBe("2025-02-27");
  });

  it("opens a stored period as it is, its missing employee as the empty choice", () => {
    const form = dutyForm(period({ end_date: "2025-03-11", employee_code: "E1", last_name: "Rabe", first_name: "Hery" }));
    expect(form).toEqual({ ...period({ end_date: "2025-03-11" }), employee_id: "", employee_code: undefined, last_name: undefined, first_name: undefined });
    expect(Object.keys(form)).not.toContain("last_name");
  });
});

describe("current and upcoming periods", () => {
  it.each([
    ["planned, starting today", period({}), true, false],
    ["planned, starting tomorrow", period({ start_date: "2025-03-11", end_date: "2025-03-17" }), false, true],
    ["ending today", period({ start_date: "2025-03-04", end_date: "2025-03-10" }), true, false],
    ["ended yesterday", period({ start_date: "2025-03-03", end_date: "2025-03-09" }), false, false],
    ["cancelled over today", period({ status: "Annulée" }), false, false],
    ["finished over today", period({ status: "Terminée" }), true, false],
    ["future, already running", period({ start_date: "2025-03-11", status: "En cours" }), false, false],
    ["future, finished", period({ start_date: "2025-03-11", status: "Terminée" }), false, false],
    ["future, cancelled", period({ start_date: "2025-03-11", status: "Annulée" }), false, false],
  ])("%s: current %s, upcoming %s", (_case, duty, current, upcoming) => {
    expect(isCurrentDuty(duty, today)).toBe(current);
    expect(isUpcomingDuty(duty, today)).toBe(upcoming);
  });

  it.each([
    [period({}), "En cours", "badge success"],
    [period({ status: "Terminée" }), "En cours", "badge neutral"],
    [period({ status: "Annulée" }), "Annulée", "badge danger"],
    [period({ start_date: "2025-03-11", status: "En cours" }), "En cours", "badge success"],
    [period({ start_date: "2025-03-03", end_date: "2025-03-09", status: "Terminée" }), "Terminée", "badge neutral"],
  ])("shows %o as %s on %s", (duty, text, badge) => {
    expect(stateText(duty, today)).toBe(text);
    expect(statusBadgeClass(duty.status)).toBe(badge);
  });

  it("counts over every period and dates the first current one in load order", () => {
    const periods = [
      period({ id: 1, start_date: "2025-03-12", end_date: "2025-03-18" }),
      period({ id: 2, start_date: "2025-03-09", end_date: "2025-03-15", start_time: "07:00" }),
      period({ id: 3, start_date: "2025-03-09", end_date: "2025-03-10", start_time: "09:00" }),
      period({ id: 4, start_date: "2025-03-01", end_date: "2025-03-31", status: "Annulée" }),
    ];
    expect(dutySummary(periods, today)).toEqual({ current: 2, currentDates: "09/03/2025 au 15/03/2025", upcoming: 1 });
    expect(dutySummary([], today)).toEqual({ current: 0, currentDates: "Aucune garde active", upcoming: 0 });
  });
});

describe("the shown periods", () => {
  const periods = [
    period({ id: 1, reference: "GARDE-A", label: "Nuit", last_name: "Rabe", first_name: "Hery", employee_code: "EMP-7" }),
    period({ id: 2, reference: "GARDE-B", period_type: "Mensuelle", notes: "Clé chez Éric" }),
    period({ id: 3, reference: "GARDE-C", period_type: "Spéciale", label: "Férié" }),
  ];
  it.each([
    ["", "Toutes", [1, 2, 3]],
    ["", "Mensuelle", [2]],
    ["", "Hebdomadaire", [1]],
    ["rabe", "Toutes", [1]],
    ["hery", "Toutes", []],
    ["emp-7", "Toutes", []],
    ["éric", "Toutes", [2]],
    ["eric", "Toutes", []],
    ["garde-a nu", "Toutes", [1]],
    [" garde-", "Toutes", []],
    ["2025", "Toutes", []],
    ["planifiée", "Toutes", []],
    ["férié", "Hebdomadaire", []],
    ["férié", "Toutes", [3]],
  ])("search %j under %s shows %j", (search, cycle, ids) => {
    expect(shownDuties(periods, search, cycle).map((duty) => duty.id)).toEqual(ids);
  });
});

describe("saving and printing", () => {
  const columns = "reference,period_type,start_date,end_date,start_time,end_time,employee_id,label,status,notes";
  it.each([
    ["an end before the start", { end_date: "2025-03-09" }, null],
    [
      "a new one-day period without employee",
      { id: undefined, end_date: "2025-03-10", employee_id: "" },
      {
        sql: `INSERT INTO duty_schedules (${columns}) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)`,
        params: ["GARDE-1", "Hebdomadaire", "2025-03-10", "2025-03-10", "08:00", "08:00", null, "Pharmacie de garde", "Planifiée", ""],
      },
    ],
    [
      "a stored period with an employee chosen in the list and emptied hours",
      { id: 9, employee_id: "12", start_time: "", end_time: "" },
      {
        sql:
          "UPDATE duty_schedules SET reference=$1,period_type=$2,start_date=$3,end_date=$4,start_time=$5,end_time=$6," +
          "employee_id=$7,label=$8,status=$9,notes=$10,updated_at=CURRENT_TIMESTAMP WHERE id=$11",
        params: ["GARDE-1", "Hebdomadaire", "2025-03-10", "2025-03-16", "", "", 12, "Pharmacie de garde", "Planifiée", "", 9],
      },
    ],
  ])("%s", (_case, change, statement) => {
    const { employee_code: _c, last_name: _l, first_name: _f, ...form } = period(change);
    expect(dutySaveStatement(form)).toEqual(statement);
  });

  it("prints the stored status, the hours joined by an en dash and the responsible or Non affecté", () => {
    expect(
      dutyPlanRows([
        period({ status: "Terminée", last_name: "Rabe", first_name: "Hery" }),
        period({ period_type: "Quinzaine", start_time: "", end_time: "", last_name: "Solo", first_name: null }),
        period({ start_date: "2025-12-31", end_date: "2026-01-30", period_type: "Mensuelle" }),
      ]),
    ).toEqual([
      ["Hebdomadaire", "10/03/2025", "16/03/2025", "08:00–08:00", "Rabe Hery", "Terminée"],
      ["Quinzaine", "10/03/2025", "16/03/2025", "–", "Solo ", "Planifiée"],
      ["Mensuelle", "31/12/2025", "30/01/2026", "08:00–08:00", "Non affecté", "Planifiée"],
    ]);
  });
});
