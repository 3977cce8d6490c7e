// The staff register and the payroll fields: blank records, the search, and
// the statements that store a form.

import type { SqlStatement } from "../db/access";
import { readStoredAmount } from "../db/numbers";
import { todayIso } from "../db/format";
import type { FieldValue } from "../db/numbers";
import { readNumberField, type NumberRules } from "../shell/controls/numberRules";
import { numberText } from "../shell/controls/fieldText";

// Also the column order of the employee INSERT and UPDATE.
export const employeeKeys = [
  "employee_code",
  "last_name",
  "first_name",
  "gender",
  "birth_date",
  "cin",
  "phone",
  "email",
  "address",
  "job_title",
  "department",
  "hire_date",
  "contract_type",
  "base_salary",
  "cnaps_number",
  "ostie_number",
  "dependents",
] as const;

export type EmployeeKey = (typeof employeeKeys)[number];
// A form's record: the stored columns, and the id once stored.
export type EmployeeRecord = Record<EmployeeKey, FieldValue> & { id?: FieldValue };

export const payrollFieldKeys = ["code", "label", "field_type", "default_amount", "taxable", "social_base"] as const;
export type PayrollFieldKey = (typeof payrollFieldKeys)[number];
export type PayrollFieldRecord = Record<PayrollFieldKey, FieldValue> & { id?: FieldValue };

// A stored row as its form's record: only the form's own columns.
function pickRecord<K extends string>(keys: readonly K[], row: Readonly<Record<string, FieldValue>>): Record<K, FieldValue> & { id?: FieldValue } {
  const record: Record<string, FieldValue> = { id: row.id };
  for (const key of keys) record[key] = row[key];
  return record;
}

export const employeeRecord = (row: Readonly<Record<string, FieldValue>>): EmployeeRecord => pickRecord(employeeKeys, row);
export const payrollFieldRecord = (row: Readonly<Record<string, FieldValue>>): PayrollFieldRecord =>
  pickRecord(payrollFieldKeys, row);

export const contractTypes = ["CDI", "CDD", "Stage", "Consultant"] as const;

// Built once: the hire date proposed is the day the interface started.
export const blankEmployee: Readonly<EmployeeRecord> = Object.freeze({
  employee_code: "",
  last_name: "",
  first_name: "",
  gender: "",
  birth_date: "",
  cin: "",
  phone: "",
  email: "",
  address: "",
  job_title: "",
  department: "",
  hire_date: todayIso(),
  contract_type: "CDI",
  base_salary: "",
  cnaps_number: "",
  ostie_number: "",
  dependents: 0,
});

export const blankPayrollField: Readonly<PayrollFieldRecord> = Object.freeze({
  code: "",
  label: "",
  field_type: "earning",
  default_amount: 0,
  taxable: 1,
  social_base: 1,
});

export const missingNameText = "Le matricule et le nom sont obligatoires.";

export const employeeLabels = {
  code: "Matricule",
  lastName: "Nom",
  firstName: "Prénoms",
  baseSalary: "Salaire de base (Ar)",
  dependents: "Personnes à charge",
} as const;

export const payrollFieldLabels = { label: "Libellé", defaultAmount: "Montant par défaut (Ar)" } as const;

export const baseSalaryRules: NumberRules = { min: 0, step: 1, required: true, amount: true };
// Dependants: whole, none below 0; empty is 0.
export const wholeRules: NumberRules = { min: 0, step: 1 };
// A field's default amount: whole Ariary, none below 0; empty is 0.
export const defaultAmountRules: NumberRules = { ...wholeRules, amount: true };

// A number of the form, as its field reads it; a refusal throws its message.
function formNumber(label: string, value: FieldValue, rules: NumberRules): number {
  const reading = readNumberField(label, numberText(value), rules);
  if (!reading.ok) throw new Error(reading.message);
  return reading.value ?? 0;
}

function text(value: FieldValue): string {
  return value === undefined || value === null ? "" : String(value);
}

function hasId(record: { id?: FieldValue }): boolean {
  return record.id !== undefined && record.id !== null && record.id !== "";
}

// The statement that stores the employee form; throws when the matricule or
// the name is only spaces, or a number cannot be read.
export function employeeSaveStatement(record: EmployeeRecord): SqlStatement {
  const values: Record<string, FieldValue> = {
    ...record,
    employee_code: text(record.employee_code).trim(),
    last_name: text(record.last_name).trim(),
    first_name: text(record.first_name).trim(),
  };
  if (values.employee_code === "" || values.last_name === "") throw new Error(missingNameText);
  values.base_salary = formNumber(employeeLabels.baseSalary, record.base_salary, baseSalaryRules);
  values.dependents = formNumber(employeeLabels.dependents, record.dependents, wholeRules);
  const params = employeeKeys.map((key) => values[key] ?? "");
  if (hasId(record)) {
    const assignments = employeeKeys.map((key, i) => `${key}=$${i + 1}`).join(",");
    return {
      sql: `UPDATE employees SET ${assignments},updated_at=CURRENT_TIMESTAMP WHERE id=$${employeeKeys.length + 1}`,
      params: [...params, record.id],
    };
  }
  const placeholders = employeeKeys.map((_key, i) => `$${i + 1}`).join(",");
  return { sql: `INSERT INTO employees(${employeeKeys.join(",")}) VALUES (${placeholders})`, params };
}

export function removeEmployeeStatement(id: FieldValue): SqlStatement {
  return { sql: "UPDATE employees SET active=0 WHERE id=$1", params: [id] };
}

// A removed employee comes back as they left, payslips and all.
export function bringBackEmployeeStatement(id: FieldValue): SqlStatement {
  return { sql: "UPDATE employees SET active=1 WHERE id=$1", params: [id] };
}

export function employeeName(employee: Partial<Record<EmployeeKey, FieldValue>>): string {
  return [employee.last_name, employee.first_name].map(text).filter((part) => part !== "").join(" ");
}

// The matricule a new employee's form would store, or none for an edit.
export function newEmployeeCode(record: EmployeeRecord): string | null {
  return hasId(record) ? null : text(record.employee_code).trim();
}

// Neither trimmed nor accent-folded: the search is a plain lower-case match.
export function matchesSearch(employee: Partial<Record<EmployeeKey, FieldValue>>, search: string): boolean {
  const joined = [employee.employee_code, employee.last_name, employee.first_name, employee.job_title]
    .map(text)
    .join(" ")
    .toLowerCase();
  return joined.includes(search.toLowerCase());
}

// Lower case, accents dropped, every other run of characters as one "_".
export function normaliseFieldCode(value: string): string {
  return value
    .trim()
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/[^a-z0-9]+/g, "_");
}

// Throws when the label is only spaces or the amount cannot be read.
export function payrollFieldSaveStatement(record: PayrollFieldRecord): SqlStatement {
  const label = text(record.label).trim();
  if (label === "") throw new Error(`${payrollFieldLabels.label} : valeur obligatoire`);
  const typed = text(record.code);
  const code = normaliseFieldCode(typed === "" ? label : typed);
  const values = [
    code,
    label,
    text(record.field_type),
    formNumber(payrollFieldLabels.defaultAmount, record.default_amount, defaultAmountRules),
    readStoredAmount(record.taxable),
    readStoredAmount(record.social_base),
  ];
  if (hasId(record)) {
    return {
      sql: "UPDATE payroll_fields SET code=$1,label=$2,field_type=$3,default_amount=$4,taxable=$5,social_base=$6 WHERE id=$7",
      params: [...values, record.id],
    };
  }
  return {
    sql: "INSERT INTO payroll_fields(code,label,field_type,default_amount,taxable,social_base,sort_order) VALUES ($1,$2,$3,$4,$5,$6,100)",
    params: values,
  };
}

export function fieldTypeLabel(fieldType: FieldValue): string {
  return fieldType === "earning" ? "Gain / avantage" : "Retenue";
}

export function kindSign(fieldType: FieldValue): string {
  return fieldType === "earning" ? "+" : "−";
}
