// What the payslip prints of a stored payslip: it recomputes nothing.
import { formatMoney } from "../db/format";
import { readStoredNumber, type FieldValue } from "../db/numbers";
import { settingText, type DocumentSettings } from "./settingsText";

export interface PayslipRecord {
  period?: FieldValue;
  pay_date?: FieldValue;
  reference?: FieldValue;
  base_salary?: FieldValue;
  use_cnaps?: FieldValue;
  cnaps_employee?: FieldValue;
  use_ostie?: FieldValue;
  ostie_employee?: FieldValue;
  use_irsa?: FieldValue;
  irsa?: FieldValue;
  gross_salary?: FieldValue;
  taxable_salary?: FieldValue;
  total_deductions?: FieldValue;
  net_salary?: FieldValue;
  cnaps_employer?: FieldValue;
  ostie_employer?: FieldValue;
}

export interface PayslipEmployee {
  employee_code?: FieldValue;
  last_name?: FieldValue;
  first_name?: FieldValue;
  job_title?: FieldValue;
  contract_type?: FieldValue;
  cnaps_number?: FieldValue;
  ostie_number?: FieldValue;
}

export interface PayslipItem {
  field_type?: FieldValue;
  label?: FieldValue;
  amount?: FieldValue;
}

export function textOf(value: FieldValue): string {
  return value === undefined || value === null ? "" : String(value);
}

export function orDash(value: FieldValue): string {
  return textOf(value) || "—";
}

export const payLineColumns = ["Rubrique", "Nature", "Montant"];

function isOn(flag: FieldValue): boolean {
  return readStoredNumber(flag) !== 0;
}

// Base salary, earnings, deductions, then the employee's withholdings that
// were applied (shown even at zero).
export function payLineRows(payslip: PayslipRecord, items: readonly PayslipItem[]): string[][] {
  const itemRows = (fieldType: string, nature: string) =>
    items.filter((item) => item.field_type === fieldType).map((item) => [textOf(item.label), nature, formatMoney(item.amount)]);
  const rows = [["Salaire de base", "Gain", formatMoney(payslip.base_salary)], ...itemRows("earning", "Gain"), ...itemRows("deduction", "Retenue")];
  if (isOn(payslip.use_cnaps)) rows.push(["CNaPS salarié", "Retenue", formatMoney(payslip.cnaps_employee)]);
  if (isOn(payslip.use_ostie)) rows.push(["OSTIE salarié", "Retenue", formatMoney(payslip.ostie_employee)]);
  if (isOn(payslip.use_irsa)) rows.push(["IRSA", "Retenue", formatMoney(payslip.irsa)]);
  return rows;
}

export function totalRows(payslip: PayslipRecord): string[][] {
  return [
    ["Salaire brut", formatMoney(payslip.gross_salary)],
    ["Base imposable IRSA", formatMoney(payslip.taxable_salary)],
    ["Total retenues", formatMoney(payslip.total_deductions)],
  ];
}

export function employerChargesLine(payslip: PayslipRecord): string {
  return `Charges employeur : CNaPS ${formatMoney(payslip.cnaps_employer)} · OSTIE ${formatMoney(payslip.ostie_employer)}`;
}

export interface PayslipTexts {
  title: string;
  closing: string;
  signature: string;
}

export function payslipTexts(settings: DocumentSettings | undefined): PayslipTexts {
  return {
    title: settingText(settings, "payslip_title") || "BULLETIN DE PAIE",
    closing: settingText(settings, "payslip_footer") || "Arrêté le présent bulletin à la somme nette indiquée ci-dessus.",
    signature: settingText(settings, "payslip_signature") || "Signature et cachet de l’employeur",
  };
}

// The page footers show the payslip's own footer when there is one.
export function footerSettings(settings: DocumentSettings | undefined): DocumentSettings {
  const payslipFooter = settingText(settings, "payslip_footer");
  return payslipFooter ? { ...settings, receipt_footer: payslipFooter } : { ...settings };
}

// The save makes a "/" or "\" of the code "_" (see savePdf).
export function payslipFileName(payslip: PayslipRecord, employee: PayslipEmployee): string {
  return `Bulletin_${textOf(employee.employee_code)}_${textOf(payslip.period)}.pdf`;
}
