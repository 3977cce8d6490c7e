// The rates tab's writes on the real host; the check's result is built here,
// so nothing reaches the network.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import { lastCheckText, rateLabel, ratesCheckStatements, readRates, type PayrollRatesResult } from "./rates";
import { freshModules, noticeLog } from "./testing/dataHelpers";

let host: TestHost;

beforeEach(async () => {
  host = await startTestHost();
});

afterEach(async () => {
  await host.close();
});

// Answers the check with `answer` and passes every other command to the host.
function checkAnswers(answer: () => Promise<unknown>): string[] {
  const calls: string[] = [];
  globalThis.__ZANVEK__ = {
    invoke: (command, args) => {
      calls.push(command);
      return command === "check_payroll_rates" ? answer() : host.bridge.invoke(command, args);
    },
  };
  return calls;
}

const sixteen: Record<string, number> = {
  cnaps_employee_rate: 1,
  cnaps_employer_rate: 13,
  ostie_employee_rate: 1,
  ostie_employer_rate: 5,
  social_ceiling: 2_600_000,
  sme_non_agri: 325_000,
  irsa_limit_0: 350000,
  irsa_limit_5: 400000,
  irsa_limit_10: 500000,
  irsa_limit_15: 600000,
  irsa_rate_5: 5,
  irsa_rate_10: 10,
  irsa_rate_15: 15,
  irsa_rate_20: 20,
  irsa_minimum: 3000,
  dependent_reduction_monthly: 2000,
};

const result = (rates: Record<string, number>): PayrollRatesResult => ({
  rates,
  effective_date: "2026-03-01",
  checked_at: "2026-03-05T10:00:00Z",
  sources_checked: 3,
});

async function tableOf(page: Awaited<ReturnType<typeof freshModules>>) {
  return page.selectRows<{ key: string; value: number; effective_date: string; source_url: string; updated_at: string }>(
    "SELECT key,value,effective_date,source_url,updated_at FROM payroll_rates ORDER BY key",
  );
}

async function checkedAt(page: Awaited<ReturnType<typeof freshModules>>) {
  const rows = await page.selectRows<{ value: string }>("SELECT value FROM settings WHERE key='payroll_rates_checked_at'");
  return rows[0]?.value;
}

function checkPage(log: ReturnType<typeof noticeLog>, loads: string[]) {
  const states: boolean[] = [];
  return {
    states,
    notify: log.notify,
    loadPayroll: async () => {
      loads.push("load");
    },
    reload: async () => {
      loads.push("settings");
    },
    setChecking: (checking: boolean) => states.push(checking),
  };
}

describe("checkRatesOnline", () => {
  it("stores all sixteen values with the result's date and the time of the check in one batch", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    const calls = checkAnswers(async () => result(sixteen));
    const log = noticeLog();
    const loads: string[] = [];
    const context = checkPage(log, loads);
    await page.checkRatesOnline(context);

    expect(calls.filter((c) => c === "check_payroll_rates")).toHaveLength(1);
    expect(log.notices).toEqual([["Référentiel vérifié sur 3 source(s) officielle(s).", "success"]]);
    expect(context.states).toEqual([true, false]);
    expect(loads).toEqual(["load", "settings"]);
    const after = await tableOf(page);
    expect(after.map(({ key, value, effective_date }) => [key, value, effective_date])).toEqual(
      Object.keys(sixteen)
        .sort()
        .map((key) => [key, sixteen[key], "2026-03-01"]),
    );
    // The sources never change.
    expect(after.map((row) => row.source_url)).toEqual(before.map((row) => row.source_url));
    expect(await checkedAt(page)).toBe("2026-03-05T10:00:00Z");
  });

  it("updates only the keys named; a key without a row adds nothing", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    checkAnswers(async () => ({ ...result({ irsa_minimum: 3500, unknown_key: 9 }), effective_date: "" }));
    await page.checkRatesOnline(checkPage(noticeLog(), []));
    const after = await tableOf(page);
    expect(after).toHaveLength(16);
    for (const [i, row] of after.entries()) {
      if (row.key === "irsa_minimum") expect([row.value, row.effective_date]).toEqual([3500, ""]);
      else expect(row).toEqual(before[i]);
    }
  });

  it("writes nothing and says why when the command fails", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    checkAnswers(() => Promise.reject("Source CNaPS injoignable : délai dépassé"));
    const log = noticeLog();
    const loads: string[] = [];
    const context = checkPage(log, loads);
    await page.checkRatesOnline(context);
    expect(log.notices).toEqual([
      ["Mise à jour impossible. Les taux locaux restent inchangés : Source CNaPS injoignable : délai dépassé", "error"],
    ]);
    expect(context.states).toEqual([true, false]);
    expect(loads).toEqual([]);
    expect(await tableOf(page)).toEqual(before);
    expect(await checkedAt(page)).toBe("");
  });

  it("stores nothing of the result when its batch fails", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    // A value the database refuses (NOT NULL) in the middle of the batch.
    checkAnswers(async () => ({ ...result({}), rates: { cnaps_employee_rate: 2, irsa_minimum: null, irsa_rate_5: 6 } }));
    const log = noticeLog();
    await page.checkRatesOnline(checkPage(log, []));
    expect(log.notices[0][0]).toMatch(/^Mise à jour impossible\. Les taux locaux restent inchangés : La valeur est obligatoire parmi les taux de paie\.$/);
    expect(log.notices[0][1]).toBe("error");
    expect(await tableOf(page)).toEqual(before);
    expect(await checkedAt(page)).toBe("");
  });

  it("outside the application window, calls nothing", async () => {
    const page = await freshModules();
    globalThis.__ZANVEK__ = undefined;
    const log = noticeLog();
    const context = checkPage(log, []);
    await page.checkRatesOnline(context);
    expect(log.notices).toEqual([["La vérification en ligne est disponible dans l’application installée.", "error"]]);
    expect(context.states).toEqual([]);
    globalThis.__ZANVEK__ = host.bridge;
  });
});

describe("savePayrollRates", () => {
  it("rewrites every row as typed the French way, an emptied input as 0, and keeps the sources and dates", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    const data = await page.readPayrollData();
    const edited = data.rateRows.map((row) => {
      if (row.key === "social_ceiling") return { ...row, value: "" };
      if (row.key === "irsa_minimum") return { ...row, value: "3 500" };
      if (row.key === "ostie_employee_rate") return { ...row, value: "0,35" };
      return row;
    });
    await page.writeOne("UPDATE payroll_rates SET updated_at='2000-01-01 00:00:00'");
    const log = noticeLog();
    const loads: string[] = [];
    await page.savePayrollRates(edited, { notify: log.notify, loadPayroll: async () => void loads.push("load") });
    expect(log.notices).toEqual([["Paramètres de paie enregistrés dans SQLite.", "success"]]);
    expect(loads).toEqual(["load"]);
    const after = await tableOf(page);
    const values = Object.fromEntries(after.map((row) => [row.key, row.value]));
    expect(values).toMatchObject({ social_ceiling: 0, irsa_minimum: 3500, ostie_employee_rate: 0.35, cnaps_employer_rate: 13 });
    expect(after.every((row) => row.updated_at !== "2000-01-01 00:00:00")).toBe(true);
    expect(after.map((row) => [row.source_url, row.effective_date])).toEqual(
      before.map((row) => [row.source_url, row.effective_date]),
    );
  });

  it("writes no row and does not reload when a field cannot be read or breaks its rule", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    const data = await page.readPayrollData();
    for (const [typed, message] of [
      ["4000abc", "Minimum IRSA (Ar) : nombre illisible (ex. 5 000 ou 12,5)"],
      ["-50", "Minimum IRSA (Ar) : nombre illisible (ex. 5 000 ou 12,5)"],
      ["12,3456", "Minimum IRSA (Ar) : au plus 2 décimales"],
    ]) {
      const edited = data.rateRows.map((row) => (row.key === "irsa_minimum" ? { ...row, value: typed } : { ...row, value: "7" }));
      const log = noticeLog();
      const loads: string[] = [];
      await page.savePayrollRates(edited, { notify: log.notify, loadPayroll: async () => void loads.push("load") });
      expect(log.notices).toEqual([[`Enregistrement des taux impossible : ${message}`, "error"]]);
      expect(loads).toEqual([]);
    }
    expect(await tableOf(page)).toEqual(before);
  });

  it("writes no row when the database refuses one of them, says why and does not reload", async () => {
    const page = await freshModules();
    const before = await tableOf(page);
    await page.writeOne(
      "CREATE TRIGGER refuse_ceiling BEFORE UPDATE ON payroll_rates WHEN NEW.key='social_ceiling' BEGIN SELECT RAISE(ABORT,'plafond refusé'); END",
    );
    const data = await page.readPayrollData();
    const edited = data.rateRows.map((row) => ({ ...row, value: "7" }));
    const log = noticeLog();
    const loads: string[] = [];
    await page.savePayrollRates(edited, { notify: log.notify, loadPayroll: async () => void loads.push("load") });
    expect(log.notices).toEqual([["Enregistrement des taux impossible : plafond refusé", "error"]]);
    expect(loads).toEqual([]);
    expect(await tableOf(page)).toEqual(before);
  });
});

describe("savePayslipPresentation", () => {
  it("stores each key as text, an emptied title included, then reloads the shell's settings", async () => {
    const page = await freshModules();
    const { presentation } = await page.readPayrollData();
    expect(lastCheckText(presentation)).toBe("Dernière vérification : jamais");
    const log = noticeLog();
    let reloads = 0;
    await page.savePayslipPresentation(
      { ...presentation, payslip_title: "", payslip_signature: "La gérante" },
      { notify: log.notify, reload: async () => void reloads++ },
    );
    expect(log.notices).toEqual([["Présentation des bulletins enregistrée dans SQLite.", "success"]]);
    expect(reloads).toBe(1);
    const stored = (await page.readPayrollData()).presentation;
    expect(stored).toEqual({ ...presentation, payslip_title: "", payslip_signature: "La gérante" });
  });

  it("tells a failed settings reload after the stored write", async () => {
    const page = await freshModules();
    const log = noticeLog();
    await page.savePayslipPresentation(
      { payslip_title: "Fiche de paie" },
      { notify: log.notify, reload: () => Promise.reject(new Error("lecture refusée")) },
    );
    expect(log.notices).toEqual([
      ["Présentation des bulletins enregistrée dans SQLite.", "success"],
      ["Présentation impossible : lecture refusée", "error"],
    ]);
    expect((await page.readPayrollData()).presentation.payslip_title).toBe("Fiche de paie");
  });
});

describe("the rates texts", () => {
  it.each([
    ["sme_non_agri", "SME non agricole (Ar)"],
    ["irsa_rate_20", "Taux IRSA supérieur (%)"],
    ["prime_locale", "prime_locale"],
    ["constructor", "constructor"],
    ["toString", "toString"],
  ])("labels the row of %s as %s", (key, label) => {
    expect(rateLabel(key)).toBe(label);
  });

  it("shows the UTC day of the last check", () => {
    expect(lastCheckText({ payroll_rates_checked_at: "2026-03-05T10:00:00Z" })).toBe("Dernière vérification : 05/03/2026");
    expect(lastCheckText({ payroll_rates_checked_at: "2026-03-04T22:30:00Z" })).toBe("Dernière vérification : 04/03/2026");
  });

  it("puts the time of the check last, after the updates in arrival order", () => {
    const statements = ratesCheckStatements(result({ b: 2, a: 1 }));
    expect(statements.map((s) => s.params)).toEqual([
      [2, "2026-03-01", "b"],
      [1, "2026-03-01", "a"],
      ["2026-03-05T10:00:00Z"],
    ]);
  });
});

describe("readRates", () => {
  const row = (value: string | number) => [{ key: "sme_non_agri", value }];

  it("reads what a French-speaking person types, and an emptied field as 0", () => {
    const cases: [string | number, number][] = [
      ["12,5", 12.5],
      ["12.5", 12.5],
      ["262 680", 262680],
      ["262\u00a0680", 262680],
      ["262\u202f680", 262680],
      ["", 0],
      ["  ", 0],
      [262680, 262680],
      [0.35, 0.35],
      ["0,01", 0.01],
      // An amount as the app prints it.
      ["262.680", 262680],
      ["1.000,5", 1000.5],
      ["262.680 Ar", 262680],
    ];
    for (const [typed, value] of cases) {
      expect(readRates(row(typed)), JSON.stringify(typed)).toEqual({ ok: true, rows: [{ key: "sme_non_agri", value }] });
    }
  });

  it("refuses the first field it cannot read or that breaks its rule, naming it", () => {
    const cases: [string, string][] = [
      ["4000abc", "nombre illisible (ex. 5 000 ou 12,5)"],
      ["abc", "nombre illisible (ex. 5 000 ou 12,5)"],
      ["1e3", "nombre illisible (ex. 5 000 ou 12,5)"],
      ["-3", "nombre illisible (ex. 5 000 ou 12,5)"],
      ["0,125", "au plus 2 décimales"],
    ];
    for (const [typed, rule] of cases) {
      expect(readRates(row(typed)), typed).toEqual({ ok: false, message: `SME non agricole (Ar) : ${rule}` });
    }
  });

  it("reads a percentage as a plain number: a point before three digits is refused, not read as thousands", () => {
    const percent = (value: string) => [{ key: "cnaps_employee_rate", value }];
    expect(readRates(percent("1.000,5"))).toEqual({ ok: false, message: "CNaPS salarié (%) : nombre illisible (ex. 5 000 ou 12,5)" });
    expect(readRates(percent("1.000"))).toEqual({ ok: false, message: "CNaPS salarié (%) : nombre illisible (ex. 5 000 ou 12,5)" });
    expect(readRates(percent("0.5"))).toEqual({ ok: true, rows: [{ key: "cnaps_employee_rate", value: 0.5 }] });
  });
});
