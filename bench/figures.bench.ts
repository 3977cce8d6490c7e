// The dashboard and the report of the last twelve months on the generated
// pharmacy (20,000 medicines, 3 years), from the click to the painted figures,
// against the same reads one after the other on the raw SQLite C API.
// Prints figures; asserts nothing.
import { it } from "vitest";
import { dashboardReads } from "../ui/reports/dashboardFigures";
import { periodReportReads } from "../ui/reports/reportFigures";
import { isoDay } from "../ui/db/format";
import { pharmacyDatabase } from "./pharmacy";
import { figure, logInAsManager, median, pageHelpers, rawQuery, windowOn } from "./window";

const runs = 3;

function lastTwelveMonths(): { start: string; end: string } {
  const today = new Date();
  const start = new Date(today.getFullYear() - 1, today.getMonth(), today.getDate() + 1);
  return {
    start: isoDay(start.getFullYear(), start.getMonth() + 1, start.getDate()),
    end: isoDay(today.getFullYear(), today.getMonth() + 1, today.getDate()),
  };
}

it("prints the dashboard and the year report against their raw reads", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 3 });
  const year = lastTwelveMonths();
  const rawDashboard = dashboardReads.reduce((sum, sql) => sum + rawQuery(db, sql).ms, 0);
  const rawReport = periodReportReads.reduce((sum, sql) => sum + rawQuery(db, sql, [year.start, year.end]).ms, 0);
  const { session } = await windowOn(db);
  try {
    await logInAsManager(session);
    const times = await session.executeAsync<{ dashboard: number[]; report: number[] }>(
      `const [runs, start, end] = arguments;
      ${pageHelpers}
      const setDate = (input, text) => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, text);
        input.dispatchEvent(new Event("input", { bubbles: true }));
        input.dispatchEvent(new Event("change", { bubbles: true }));
      };
      const shown = (selector) => () => document.querySelector(selector) !== null && document.querySelector(".page-loader") === null;
      const dashboard = [], report = [];
      for (let run = 0; run < runs; run++) {
        openPage("Rapport");
        await until(performance.now(), shown(".report-grid"));
        let started = performance.now();
        openPage("Tableau de bord");
        dashboard.push(await until(started, shown(".dashboard-grid")));
        openPage("Rapport");
        await until(performance.now(), shown(".report-grid"));
        const [from, to] = document.querySelectorAll("input[type=date]");
        setDate(from, start);
        setDate(to, end);
        await painted();
        const before = document.querySelector(".kpi-grid").textContent;
        const refresh = [...document.querySelectorAll("button")].find((button) => button.textContent.includes("Actualiser"));
        started = performance.now();
        refresh.click();
        report.push(await until(started, () => document.querySelector(".kpi-grid")?.textContent !== before));
      }
      return { dashboard, report };`,
      [runs, year.start, year.end],
    );
    console.log(figure("dashboard shown (20,000 medicines, 3 years)", median(times.dashboard), rawDashboard));
    console.log(figure(`report of ${year.start} to ${year.end} shown`, median(times.report), rawReport));
  } finally {
    await session.close();
  }
});
