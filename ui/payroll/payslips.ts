// A payslip from draft to stored rows, and what a reprint is given.

import { lastInsertIdRef, type SqlStatement } from "../db/access";
import { payslipNumber, todayIso } from "../db/format";
import { readStoredAmount, type FieldValue } from "../db/numbers";
import type { SqlRow } from "../platform";
import { readNumberField, type NumberRules } from "../shell/controls/numberRules";
import { computePayslip, ratesToMap, roundAriary, type PayslipAmounts } from "./computation";
import { numberText } from "../shell/controls/fieldText";
import { readRates, type PresentationSettings, type StoredRateRow } from "./rates";

export interface DraftLine {
  id: FieldValue;
  code: FieldValue;
  label: FieldValue;
  field_type: FieldValue;
  default_amount: FieldValue;
  taxable: FieldValue;
  social_base: FieldValue;
  active: FieldValue;
  sort_order: FieldValue;
  amount: FieldValue;
}

export interface PayslipDraft {
  employee_id: FieldValue;
  period: string;
  pay_date: string;
  base_salary: FieldValue;
  use_cnaps: number;
  use_ostie: number;
  use_irsa: number;
  items: DraftLine[];
}

export function newDraft(employee: SqlRow, fields: readonly SqlRow[]): PayslipDraft {
  const today = todayIso();
  return {
    employee_id: employee.id,
    period: today.slice(0, 7),
    pay_date: today,
    base_salary: employee.base_salary,
    use_cnaps: 1,
    use_ostie: 1,
    use_irsa: 1,
    items: fields.map((field) => ({
      id: field.id,
      code: field.code,
      label: field.label,
      field_type: field.field_type,
      default_amount: field.default_amount,
      taxable: field.taxable,
      social_base: field.social_base,
      active: field.active,
      sort_order: field.sort_order,
      amount: readStoredAmount(field.default_amount),
    })),
  };
}

function sameId(a: FieldValue, b: FieldValue): boolean {
  return Number(a) === Number(b);
}

export function findEmployee(employees: readonly SqlRow[], id: FieldValue): SqlRow | undefined {
  return employees.find((employee) => sameId(employee.id, id));
}

// A change of employee brings that employee's base salary; the rest stays.
export function chooseEmployee(draft: PayslipDraft, employees: readonly SqlRow[], id: string): PayslipDraft {
  return { ...draft, employee_id: id, base_salary: findEmployee(employees, id)?.base_salary ?? draft.base_salary };
}

export function setLineAmount(draft: PayslipDraft, index: number, amount: string): PayslipDraft {
  return { ...draft, items: draft.items.map((line, i) => (i === index ? { ...line, amount } : line)) };
}

export const baseSalaryLabel = "Salaire de base (Ar)";
// Whole Ariary; an emptied amount counts as 0.
export const amountRules: NumberRules = { min: 0, step: 1, amount: true };

export type DraftReading = { ok: true; draft: PayslipDraft } | { ok: false; message: string };

// The base salary and the line amounts as numbers, read as the form's fields
// read them.
export function readDraft(draft: PayslipDraft): DraftReading {
  const base = readNumberField(baseSalaryLabel, numberText(draft.base_salary), amountRules);
  if (!base.ok) return base;
  const items: DraftLine[] = [];
  for (const line of draft.items) {
    const amount = readNumberField(String(line.label), numberText(line.amount), amountRules);
    if (!amount.ok) return amount;
    items.push({ ...line, amount: amount.value ?? 0 });
  }
  return { ok: true, draft: { ...draft, base_salary: base.value ?? 0, items } };
}

// Computed with the rate rows as they stand on the rates tab, saved or not;
// none when the draft's employee is not among the loaded active ones, or
// while a field of the form or of the rates tab cannot be read.
export function draftPreview(
  draft: PayslipDraft | undefined,
  employees: readonly SqlRow[],
  rateRows: readonly StoredRateRow[],
): PayslipAmounts | undefined {
  if (!draft) return undefined;
  const employee = findEmployee(employees, draft.employee_id);
  if (!employee) return undefined;
  const read = readDraft(draft);
  const rates = readRates(rateRows);
  if (!read.ok || !rates.ok) return undefined;
  return computePayslip({
    baseSalary: read.draft.base_salary,
    items: read.draft.items,
    useCnaps: draft.use_cnaps,
    useOstie: draft.use_ostie,
    useIrsa: draft.use_irsa,
    rates: ratesToMap(rates.rows),
    dependents: employee.dependents,
  });
}

export interface PreviewLine {
  label: string;
  amount: number;
  deducted: boolean;
}

// Every line that makes the net, as the stored payslip holds them: the gross,
// the employee's contributions, the tax, then each deduction typed (an
// advance, an absence); the gross less the others is the net shown.
export function previewLines(draft: PayslipDraft, amounts: PayslipAmounts): PreviewLine[] {
  const read = readDraft(draft);
  const deductions = read.ok
    ? read.draft.items
        .filter((line) => line.field_type === "deduction" && roundAriary(line.amount) > 0)
        .map((line) => ({ label: String(line.label), amount: roundAriary(line.amount), deducted: true }))
    : [];
  return [
    { label: "Salaire brut", amount: amounts.grossSalary, deducted: false },
    { label: "CNaPS salarié", amount: amounts.cnapsEmployee, deducted: true },
    { label: "OSTIE salarié", amount: amounts.ostieEmployee, deducted: true },
    { label: "IRSA", amount: amounts.irsa, deducted: true },
    ...deductions,
  ];
}

// The payslip and its lines above 0, stored together or not at all.
export function payslipStatements(
  draft: PayslipDraft,
  amounts: PayslipAmounts,
  reference: string = payslipNumber(draft.period),
): SqlStatement[] {
  const payslip: SqlStatement = {
    sql: "INSERT INTO payslips(reference,employee_id,period,pay_date,base_salary,gross_salary,taxable_salary,cnaps_employee,cnaps_employer,ostie_employee,ostie_employer,irsa,total_earnings,total_deductions,net_salary,use_cnaps,use_ostie,use_irsa) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17,$18)",
    params: [
      reference,
      Number(draft.employee_id),
      draft.period,
      draft.pay_date,
      amounts.baseSalary,
      amounts.grossSalary,
      amounts.taxableSalary,
      amounts.cnapsEmployee,
      amounts.cnapsEmployer,
      amounts.ostieEmployee,
      amounts.ostieEmployer,
      amounts.irsa,
      amounts.earnings,
      amounts.totalDeductions,
      amounts.netSalary,
      Number(draft.use_cnaps),
      Number(draft.use_ostie),
      Number(draft.use_irsa),
    ],
  };
  const lines = draft.items
    .filter((line) => readStoredAmount(line.amount) > 0)
    .map((line) => ({
      sql: "INSERT INTO payslip_items(payslip_id,code,label,field_type,amount,taxable,social_base) VALUES ($1,$2,$3,$4,$5,$6,$7)",
      params: [
        lastInsertIdRef(0),
        line.code,
        line.label,
        line.field_type,
        readStoredAmount(line.amount),
        readStoredAmount(line.taxable),
        readStoredAmount(line.social_base),
      ],
    }));
  return [payslip, ...lines];
}

// A removed employee is no longer loaded: the listed row carries its
// matricule and names from the join.
export function employeeForPrint(row: SqlRow, employees: readonly SqlRow[]): SqlRow {
  return findEmployee(employees, row.employee_id) ?? row;
}

// The presentation as it stands on the rates tab overrides the shell's map.
export function printSettings(settings: Readonly<Record<string, string>>, presentation: PresentationSettings) {
  return { ...settings, ...presentation };
}
