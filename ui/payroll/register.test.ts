// The staff register and the payroll fields, stored on the real host.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import { blankEmployee, blankPayrollField, employeeRecord, matchesSearch, normaliseFieldCode, payrollFieldRecord } from "./register";
import { freshModules, noticeLog } from "./testing/dataHelpers";

let host: TestHost;

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  await host.close();
});

describe("normaliseFieldCode", () => {
  it.each([
    ["Prime d’ancienneté", "prime_d_anciennete"],
    ["Heures sup. (50 %)", "heures_sup_50_"],
    ["Main-d’œuvre", "main_d_uvre"],
    ["Prime-Noël", "prime_noel"],
    ["  Transport ", "transport"],
    ["   ", ""],
  ])("%s gives %s", (typed, code) => {
    expect(normaliseFieldCode(typed)).toBe(code);
  });
});

describe("matchesSearch", () => {
  const caissiere = { employee_code: "C-01", last_name: "Rasoa", first_name: "Emma", job_title: "Caissière" };
  it.each([
    ["caiss", true],
    ["RASOA emma", true],
    ["é", false],
    ["", true],
    [" c-01", false],
  ])("%s → %s", (search, found) => {
    expect(matchesSearch(caissiere, search)).toBe(found);
  });
});

describe("saveEmployee and the register's changes", () => {
  it("trims the matricule and the names, keeps fields without input, and refuses a matricule held by a removed employee", async () => {
    const page = await freshModules();
    const log = noticeLog();
    let loads = 0;
    const context = { notify: log.notify, loadPayroll: async () => void loads++ };

    const typed = { ...blankEmployee, employee_code: "  A-07 ", last_name: " Rakoto ", first_name: " Hery ", base_salary: "450000", dependents: "2" };
    expect(await page.saveEmployee(typed, context)).toBe(true);
    expect(log.notices).toEqual([["Fiche du personnel enregistrée dans SQLite.", "success"]]);
    expect(loads).toBe(1);
    const [stored] = (await page.readPayrollData()).employees;
    expect(stored).toMatchObject({ employee_code: "A-07", last_name: "Rakoto", first_name: "Hery", base_salary: 450000, dependents: 2, contract_type: "CDI", gender: "", active: 1 });

    await page.writeOne("UPDATE employees SET gender='F',email='h@example.mg' WHERE id=$1", [stored.id]);
    const [withGender] = (await page.readPayrollData()).employees;
    expect(await page.saveEmployee({ ...employeeRecord(withGender), job_title: "Caissière" }, context)).toBe(true);
    const [edited] = (await page.readPayrollData()).employees;
    expect(edited).toMatchObject({ job_title: "Caissière", gender: "F", email: "h@example.mg" });

    await page.changeRegister("remove", edited, context);
    expect((await page.readPayrollData()).employees).toEqual([]);
    expect(await page.saveEmployee({ ...blankEmployee, employee_code: "A-07", last_name: "Autre", base_salary: "1" }, context)).toBe(false);
    expect(log.notices.at(-1)).toEqual(["Enregistrement impossible : Le matricule A-07 existe déjà dans le registre du personnel (retirés compris).", "error"]);

    expect(await page.saveEmployee({ ...blankEmployee, employee_code: "   ", last_name: "X" }, context)).toBe(false);
    expect(log.notices.at(-1)).toEqual(["Enregistrement impossible : Le matricule et le nom sont obligatoires.", "error"]);
  });
});

describe("savePayrollField", () => {
  it("derives the code from the label, lists new fields after the seeded ones, and refuses a code in use", async () => {
    const page = await freshModules();
    const log = noticeLog();
    const context = { notify: log.notify, loadPayroll: async () => undefined };

    expect(await page.savePayrollField({ ...blankPayrollField, label: "Prime d’ancienneté", default_amount: "25000" }, context)).toBe(true);
    expect(await page.savePayrollField({ ...blankPayrollField, label: "Bonus", field_type: "deduction", taxable: 0 }, context)).toBe(true);
    expect(log.notices).toEqual([
      ["Rubrique de paie enregistrée.", "success"],
      ["Rubrique de paie enregistrée.", "success"],
    ]);
    const fields = (await page.readPayrollData()).fields;
    expect(fields.map((f) => f.code)).toEqual(["transport", "logement", "responsabilite", "avance", "absence", "bonus", "prime_d_anciennete"]);
    expect(fields[6]).toMatchObject({ label: "Prime d’ancienneté", default_amount: 25000, taxable: 1, social_base: 1, sort_order: 100 });

    expect(await page.savePayrollField({ ...blankPayrollField, label: "Transport" }, context)).toBe(false);
    expect(log.notices.at(-1)).toEqual(["Rubrique impossible : Le code transport existe déjà parmi les rubriques de paie.", "error"]);

    expect(await page.savePayrollField({ ...payrollFieldRecord(fields[0]), code: "Indemnité Trajet", taxable: 0 }, context)).toBe(true);
    const [edited] = (await page.readPayrollData()).fields;
    expect(edited).toMatchObject({ id: fields[0].id, code: "indemnite_trajet", taxable: 0, sort_order: 10 });
  });
});

describe("the register's amounts", () => {
  it("reads a salary and a default amount as the app prints money, and the dependants as a count", async () => {
    const page = await freshModules();
    const log = noticeLog();
    const context = { notify: log.notify, loadPayroll: async () => undefined };
    const employee = { ...blankEmployee, employee_code: "M-01", last_name: "Rabe", base_salary: "1.250.000", dependents: "2" };
    expect(await page.saveEmployee(employee, context)).toBe(true);
    expect(await page.saveEmployee({ ...employee, employee_code: "M-02", dependents: "1.000" }, context)).toBe(false);
    expect(log.notices.at(-1)).toEqual(["Enregistrement impossible : Personnes à charge : nombre illisible (ex. 5 000 ou 12,5)", "error"]);
    expect(await page.savePayrollField({ ...blankPayrollField, label: "Prime", default_amount: "25.000 Ar" }, context)).toBe(true);

    const data = await page.readPayrollData();
    const stored = data.employees.filter((row) => String(row.employee_code).startsWith("M-"));
    expect(stored.map((row) => [row.employee_code, row.base_salary, row.dependents])).toEqual([["M-01", 1250000, 2]]);
    expect(data.fields.find((field) => field.code === "prime")?.default_amount).toBe(25000);
  });
});
