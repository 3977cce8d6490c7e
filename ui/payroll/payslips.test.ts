// Payslips validated on the real host: the stored row, its lines, and the
// rates taken as they stand on the rates tab.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import type { SqlRow } from "../platform";
import {
  chooseEmployee,
  draftPreview,
  employeeForPrint,
  newDraft,
  previewLines,
  printSettings,
  setLineAmount,
  type PayslipDraft,
} from "./payslips";
import { editRate } from "./rates";
import { freshModules, noticeLog } from "./testing/dataHelpers";

let host: TestHost;

beforeEach(async () => {
  host = await startTestHost();
});

afterEach(async () => {
  await host.close();
});

type Page = Awaited<ReturnType<typeof freshModules>>;

async function hire(page: Page, code: string, lastName: string, baseSalary: number, dependents = 0) {
  await page.writeOne("INSERT INTO employees(employee_code,last_name,first_name,base_salary,dependents) VALUES ($1,$2,'Hery',$3,$4)", [
    code,
    lastName,
    baseSalary,
    dependents,
  ]);
}

function withAmounts(draft: PayslipDraft, amounts: Record<string, string>): PayslipDraft {
  return draft.items.reduce((next, line, i) => {
    const amount = amounts[String(line.code)];
    return amount === undefined ? next : setLineAmount(next, i, amount);
  }, draft);
}

async function validate(page: Page, draft: PayslipDraft, data: Awaited<ReturnType<Page["readPayrollData"]>>) {
  const log = noticeLog();
  const stored = await page.validatePayslip(draft, draftPreview(draft, data.employees, data.rateRows), {
    notify: log.notify,
    loadPayroll: async () => undefined,
  });
  return { stored, log };
}

const storedColumns =
  "SELECT reference,period,pay_date,base_salary,gross_salary,taxable_salary,cnaps_employee,cnaps_employer,ostie_employee,ostie_employer,irsa,total_earnings,total_deductions,net_salary,use_cnaps,use_ostie,use_irsa,status FROM payslips ORDER BY id";

describe("validatePayslip", () => {
  it.each([
    [
      "base 500000, every line at 0",
      500000,
      0,
      {},
      { base_salary: 500000, gross_salary: 500000, taxable_salary: 490000, cnaps_employee: 5000, cnaps_employer: 65000, ostie_employee: 5000, ostie_employer: 25000, irsa: 11500, total_earnings: 0, total_deductions: 21500, net_salary: 478500 },
      [],
    ],
    [
      "base 400000 with transport and an advance",
      400000,
      0,
      { transport: "50000", avance: "20000" },
      { gross_salary: 450000, taxable_salary: 441000, cnaps_employee: 4500, cnaps_employer: 58500, ostie_employee: 4500, ostie_employer: 22500, irsa: 6600, total_earnings: 50000, total_deductions: 35600, net_salary: 414400 },
      [
        { code: "transport", label: "Indemnité de transport", field_type: "earning", amount: 50000, taxable: 1, social_base: 1 },
        { code: "avance", label: "Avance sur salaire", field_type: "deduction", amount: 20000, taxable: 0, social_base: 0 },
      ],
    ],
    [
      "the same with two dependants",
      400000,
      2,
      { transport: "50000", avance: "20000", logement: "" },
      { irsa: 2600, total_deductions: 31600, net_salary: 418400 },
      [{ code: "transport" }, { code: "avance" }],
    ],
  ])("%s", async (_name, base, dependents, amounts, expected, lines) => {
    const page = await freshModules();
    await hire(page, "A-01", "Rakoto", base, dependents);
    const data = await page.readPayrollData();
    const draft = withAmounts(newDraft(data.employees[0], data.fields), amounts);
    const { stored, log } = await validate(page, { ...draft, period: "2026-03", pay_date: "2026-03-31" }, data);
    expect(stored).toBe(true);
    expect(log.notices).toEqual([["Bulletin calculé et enregistré dans SQLite.", "success"]]);

    const [row] = await page.selectRows(storedColumns);
    expect(row).toMatchObject({ period: "2026-03", pay_date: "2026-03-31", use_cnaps: 1, use_ostie: 1, use_irsa: 1, status: "Validé", ...expected });
    expect(String(row.reference)).toMatch(/^PAY-202603-.{6}$/);
    const items = await page.selectRows("SELECT code,label,field_type,amount,taxable,social_base FROM payslip_items ORDER BY id");
    expect(items).toHaveLength(lines.length);
    items.forEach((item, i) => expect(item).toMatchObject(lines[i]));
  });

  it("previews every line that makes the net, the advance included, as the stored payslip holds it", async () => {
    const page = await freshModules();
    await hire(page, "A-07", "Rasoa", 380000);
    const data = await page.readPayrollData();
    const draft = withAmounts(newDraft(data.employees[0], data.fields), { avance: "50000" });
    const preview = draftPreview(draft, data.employees, data.rateRows);
    if (!preview) throw new Error("no preview");
    const lines = previewLines(draft, preview);
    expect(lines.map((line) => [line.label, line.amount, line.deducted])).toEqual([
      ["Salaire brut", 380000, false],
      ["CNaPS salarié", 3800, true],
      ["OSTIE salarié", 3800, true],
      ["IRSA", preview.irsa, true],
      ["Avance sur salaire", 50000, true],
    ]);
    const sum = lines.reduce((total, line) => total + (line.deducted ? -line.amount : line.amount), 0);
    expect(sum).toBe(preview.netSalary);

    await validate(page, draft, data);
    const [row] = await page.selectRows("SELECT gross_salary,total_deductions,net_salary FROM payslips");
    expect(row).toEqual({ gross_salary: 380000, total_deductions: 380000 - sum, net_salary: sum });
  });

  it("computes with the rates as edited and unsaved, and stores the switches", async () => {
    const page = await freshModules();
    await hire(page, "A-01", "Rakoto", 500000);
    const data = await page.readPayrollData();
    const rateRows = editRate(data.rateRows, "cnaps_employee_rate", "");
    const draft = { ...newDraft(data.employees[0], data.fields), use_ostie: 0 };
    const { stored } = await validate(page, draft, { ...data, rateRows });
    expect(stored).toBe(true);
    const [row] = await page.selectRows(storedColumns);
    expect(row).toMatchObject({ cnaps_employee: 0, cnaps_employer: 65000, ostie_employee: 0, ostie_employer: 0, taxable_salary: 500000, use_ostie: 0, use_cnaps: 1 });
    const [rate] = await page.selectRows("SELECT value FROM payroll_rates WHERE key='cnaps_employee_rate'");
    expect(rate.value).toBe(1);
  });

  it("stores two payslips of the same month under two references", async () => {
    const page = await freshModules();
    await hire(page, "A-01", "Rakoto", 500000);
    const data = await page.readPayrollData();
    const draft = newDraft(data.employees[0], data.fields);
    await validate(page, draft, data);
    await validate(page, draft, data);
    const listed = (await page.readPayrollData()).payslips;
    expect(listed).toHaveLength(2);
    expect(listed[0].reference).not.toBe(listed[1].reference);
    expect(listed[0]).toMatchObject({ employee_code: "A-01", last_name: "Rakoto", first_name: "Hery" });
  });

  it("writes nothing without a loaded active employee", async () => {
    const page = await freshModules();
    await hire(page, "A-01", "Rakoto", 500000);
    const data = await page.readPayrollData();
    const draft = { ...newDraft(data.employees[0], data.fields), employee_id: 999 };
    const { stored, log } = await validate(page, draft, data);
    expect(stored).toBe(false);
    expect(log.notices).toEqual([["Calcul du bulletin impossible : personnel non valide.", "error"]]);
    expect(await page.selectRows("SELECT id FROM payslips")).toEqual([]);
  });

  it("stores nothing of a payslip whose batch fails", async () => {
    const page = await freshModules();
    await hire(page, "A-01", "Rakoto", 400000);
    const data = await page.readPayrollData();
    const draft = withAmounts(newDraft(data.employees[0], data.fields), { transport: "50000" });
    // A line the database refuses after the payslip row was inserted.
    const broken = { ...draft, items: draft.items.map((line) => (line.code === "transport" ? { ...line, label: null } : line)) };
    const { stored, log } = await validate(page, broken, data);
    expect(stored).toBe(false);
    expect(log.notices[0]).toEqual(["Bulletin impossible : Le libellé est obligatoire dans les lignes de bulletin.", "error"]);
    expect(await page.selectRows("SELECT id FROM payslips")).toEqual([]);
  });
});

describe("the payslip draft", () => {
  const employees: SqlRow[] = [
    { id: 1, employee_code: "A-01", base_salary: 400000, dependents: 0 },
    { id: 2, employee_code: "A-02", base_salary: 650000, dependents: 3 },
  ];
  const fields: SqlRow[] = [
    { id: 7, code: "transport", label: "Transport", field_type: "earning", default_amount: 15000, taxable: 1, social_base: 1, active: 1, sort_order: 10 },
  ];

  it("starts on the employee's base and the fields' defaults, and a change of employee brings the new base", () => {
    const draft = setLineAmount({ ...newDraft(employees[0], fields), base_salary: "123" }, 0, "9000");
    expect(draft).toMatchObject({ employee_id: 1, use_cnaps: 1, use_ostie: 1, use_irsa: 1 });
    expect(draft.period).toBe(draft.pay_date.slice(0, 7));
    const changed = chooseEmployee(draft, employees, "2");
    expect(changed).toMatchObject({ employee_id: "2", base_salary: 650000 });
    expect(changed.items[0].amount).toBe("9000");
    expect(draftPreview(changed, employees, [])?.baseSalary).toBe(650000);
  });

  it("prints a removed employee's payslip from the listed row, with the presentation as edited", () => {
    const row: SqlRow = { id: 5, employee_id: 9, employee_code: "X-09", last_name: "Rabe", first_name: "Soa" };
    expect(employeeForPrint(row, employees)).toBe(row);
    expect(employeeForPrint({ ...row, employee_id: "2" }, employees)).toBe(employees[1]);
    expect(printSettings({ pharmacy_name: "ZANVEK", payslip_title: "A" }, { payslip_title: "B" })).toEqual({
      pharmacy_name: "ZANVEK",
      payslip_title: "B",
    });
  });
});
