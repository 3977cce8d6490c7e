// The amounts of one monthly payslip under the Malagasy CNaPS, OSTIE and IRSA
// rules. The legal parameters come from the rates table, never from here:
// the fallbacks only cover a key whose row is gone.

import { readStoredAmount, readStoredNumber, type FieldValue } from "../db/numbers";

export type RatesMap = ReadonlyMap<string, number>;

export type RateKey =
  | "cnaps_employee_rate"
  | "cnaps_employer_rate"
  | "ostie_employee_rate"
  | "ostie_employer_rate"
  | "social_ceiling"
  | "sme_non_agri"
  | "irsa_limit_0"
  | "irsa_limit_5"
  | "irsa_limit_10"
  | "irsa_limit_15"
  | "irsa_rate_5"
  | "irsa_rate_10"
  | "irsa_rate_15"
  | "irsa_rate_20"
  | "irsa_minimum"
  | "dependent_reduction_monthly";

type FallbackKey = Exclude<RateKey, "social_ceiling" | "sme_non_agri">;

const fallbacks: Readonly<Record<FallbackKey, number>> = {
  cnaps_employee_rate: 1,
  cnaps_employer_rate: 13,
  ostie_employee_rate: 1,
  ostie_employer_rate: 5,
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

export const payrollRateLabels: Readonly<Record<string, string>> = Object.freeze({
  cnaps_employee_rate: "CNaPS salarié (%)",
  cnaps_employer_rate: "CNaPS employeur (%)",
  ostie_employee_rate: "OSTIE salarié (%)",
  ostie_employer_rate: "OSTIE employeur (%)",
  social_ceiling: "Plafond social mensuel (Ar)",
  sme_non_agri: "SME non agricole (Ar)",
  irsa_limit_0: "IRSA : fin tranche 0 %",
  irsa_limit_5: "IRSA : fin tranche 5 %",
  irsa_limit_10: "IRSA : fin tranche 10 %",
  irsa_limit_15: "IRSA : fin tranche 15 %",
  irsa_rate_5: "Taux IRSA tranche 2 (%)",
  irsa_rate_10: "Taux IRSA tranche 3 (%)",
  irsa_rate_15: "Taux IRSA tranche 4 (%)",
  irsa_rate_20: "Taux IRSA supérieur (%)",
  irsa_minimum: "Minimum IRSA (Ar)",
  dependent_reduction_monthly: "Réduction/personne à charge/mois (Ar)",
});

export interface PayslipLine {
  field_type?: FieldValue;
  amount?: FieldValue;
  taxable?: FieldValue;
  social_base?: FieldValue;
}

export interface PayslipInput {
  baseSalary?: FieldValue;
  items?: readonly PayslipLine[];
  useCnaps?: number | boolean;
  useOstie?: number | boolean;
  useIrsa?: number | boolean;
  rates?: RatesMap;
  dependents?: FieldValue;
}

export interface PayslipAmounts {
  baseSalary: number;
  earnings: number;
  manualDeductions: number;
  grossSalary: number;
  socialBase: number;
  taxableSalary: number;
  cnapsEmployee: number;
  cnapsEmployer: number;
  ostieEmployee: number;
  ostieEmployer: number;
  irsa: number;
  totalDeductions: number;
  netSalary: number;
}

export interface RateRow {
  key: string;
  value: FieldValue;
}

// Whole Ariary, never negative; a half goes up.
export function roundAriary(value: FieldValue): number {
  return Math.round(Math.max(readStoredAmount(value), 0));
}

export function ratesToMap(rows: readonly RateRow[]): Map<string, number> {
  const map = new Map<string, number>();
  for (const row of rows) map.set(row.key, readStoredNumber(row.value));
  return map;
}

function rate(rates: RatesMap, key: FallbackKey): number {
  const value = rates.get(key);
  return value === undefined ? fallbacks[key] : value;
}

// The ceiling and the minimum wage: 0 or not a number means there is none.
function optionalAmount(rates: RatesMap, key: "social_ceiling" | "sme_non_agri"): number | undefined {
  const value = rates.get(key);
  if (value === undefined || value === 0 || Number.isNaN(value)) return undefined;
  return value;
}

function bracket(n: number, lower: number, upper: number, percent: number): number {
  return (Math.max(0, Math.min(n, upper) - lower) * percent) / 100;
}

function cutToHundreds(value: number): number {
  return Math.floor(value / 100) * 100;
}

export function computeIrsa(taxable: FieldValue, rates: RatesMap, dependents: FieldValue = 0): number {
  const n = cutToHundreds(roundAriary(taxable));
  const l0 = rate(rates, "irsa_limit_0");
  const l5 = rate(rates, "irsa_limit_5");
  const l10 = rate(rates, "irsa_limit_10");
  const l15 = rate(rates, "irsa_limit_15");
  let tax = 0;
  tax += bracket(n, l0, l5, rate(rates, "irsa_rate_5"));
  tax += bracket(n, l5, l10, rate(rates, "irsa_rate_10"));
  tax += bracket(n, l10, l15, rate(rates, "irsa_rate_15"));
  tax += (Math.max(0, n - l15) * rate(rates, "irsa_rate_20")) / 100;
  if (n > l0 && tax > 0) tax = Math.max(tax, rate(rates, "irsa_minimum"));
  // After the minimum: dependants may bring the tax below it, down to 0.
  tax -= Math.max(0, readStoredAmount(dependents)) * rate(rates, "dependent_reduction_monthly");
  return roundAriary(tax);
}

function isSet(flag: FieldValue): boolean {
  return readStoredAmount(flag) !== 0;
}

function isOn(flag: number | boolean | undefined): boolean {
  return flag === undefined || (flag !== false && flag !== 0);
}

function sumLines(lines: readonly PayslipLine[], keep: (line: PayslipLine) => boolean): number {
  return lines.filter(keep).reduce((sum, line) => sum + roundAriary(line.amount), 0);
}

export function computePayslip(input: PayslipInput): PayslipAmounts {
  const rates = input.rates ?? new Map<string, number>();
  const lines = input.items ?? [];
  const isEarning = (line: PayslipLine) => line.field_type === "earning";

  const baseSalary = roundAriary(input.baseSalary);
  const earnings = sumLines(lines, isEarning);
  const manualDeductions = sumLines(lines, (line) => line.field_type === "deduction");
  const socialBase = baseSalary + sumLines(lines, (line) => isEarning(line) && isSet(line.social_base));
  const taxableGross = baseSalary + sumLines(lines, (line) => isEarning(line) && isSet(line.taxable));

  // The ceiling comes after the floor, so a ceiling below the floor wins.
  const floor = optionalAmount(rates, "sme_non_agri") ?? 0;
  const ceiling = optionalAmount(rates, "social_ceiling") ?? socialBase;
  const contributionBase = Math.min(Math.max(socialBase, floor), ceiling);
  const share = (on: boolean, key: FallbackKey) => (on ? roundAriary((contributionBase * rate(rates, key)) / 100) : 0);

  const cnaps = isOn(input.useCnaps);
  const ostie = isOn(input.useOstie);
  const cnapsEmployee = share(cnaps, "cnaps_employee_rate");
  const cnapsEmployer = share(cnaps, "cnaps_employer_rate");
  const ostieEmployee = share(ostie, "ostie_employee_rate");
  const ostieEmployer = share(ostie, "ostie_employer_rate");

  const taxableSalary = cutToHundreds(Math.max(0, taxableGross - cnapsEmployee - ostieEmployee));
  const irsa = isOn(input.useIrsa) ? computeIrsa(taxableSalary, rates, input.dependents) : 0;
  const grossSalary = baseSalary + earnings;
  const totalDeductions = manualDeductions + cnapsEmployee + ostieEmployee + irsa;

  return {
    baseSalary,
    earnings,
    manualDeductions,
    grossSalary,
    socialBase,
    taxableSalary,
    cnapsEmployee,
    cnapsEmployer,
    ostieEmployee,
    ostieEmployer,
    irsa,
    totalDeductions,
    netSalary: roundAriary(grossSalary - totalDeductions),
  };
}
