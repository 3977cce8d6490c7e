// The rates tab's writes: the table as edited, a result of the online check,
// and the texts that dress the printed payslip.

import type { SqlStatement } from "../db/access";
import { parseNumber } from "../db/errors";
import { formatDate } from "../db/format";
import type { FieldValue } from "../db/numbers";
import { payrollRateLabels } from "./computation";

export interface PayrollRatesResult {
  rates: Record<string, number>;
  effective_date: string;
  checked_at: string;
  sources_checked: number;
}

export interface StoredRateRow {
  key: string;
  value: FieldValue;
  source_url?: FieldValue;
  effective_date?: FieldValue;
  updated_at?: FieldValue;
}

export type PresentationSettings = Readonly<Record<string, string>>;

const upsertSetting = "INSERT INTO settings(key,value) VALUES ($1,$2) ON CONFLICT(key) DO UPDATE SET value=excluded.value";

// Every row is written, changed or not; an emptied input stores 0.
export function ratesSaveStatements(rows: readonly StoredRateRow[]): SqlStatement[] {
  return rows.map((row) => ({
    sql: "UPDATE payroll_rates SET value=$1,updated_at=CURRENT_TIMESTAMP WHERE key=$2",
    params: [parseNumber(row.value), row.key],
  }));
}

// The values, their date and the time of the check go in one transaction. A
// key without a row matches nothing and adds nothing.
export function ratesCheckStatements(result: PayrollRatesResult): SqlStatement[] {
  const effectiveDate = result.effective_date || "";
  const updates = Object.entries(result.rates).map(([key, value]) => ({
    sql: "UPDATE payroll_rates SET value=$1,effective_date=$2,updated_at=CURRENT_TIMESTAMP WHERE key=$3",
    params: [value, effectiveDate, key],
  }));
  return [
    ...updates,
    {
      sql: "INSERT INTO settings(key,value) VALUES ('payroll_rates_checked_at',$1) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
      params: [result.checked_at],
    },
  ];
}

export function presentationStatements(presentation: PresentationSettings): SqlStatement[] {
  return Object.entries(presentation).map(([key, value]) => ({
    sql: upsertSetting,
    params: [key, value === undefined || value === null ? "" : String(value)],
  }));
}

export function checkSuccessMessage(result: PayrollRatesResult): string {
  return `Référentiel vérifié sur ${result.sources_checked} source(s) officielle(s).`;
}

// A row of a key that has no label shows the key; only the label map's own
// entries count, so a key such as "constructor" is shown as typed too.
export function rateLabel(key: string): string {
  return Object.hasOwn(payrollRateLabels, key) ? payrollRateLabels[key] : key;
}

export function lastCheckText(presentation: PresentationSettings): string {
  const checkedAt = presentation.payroll_rates_checked_at;
  return `Dernière vérification : ${checkedAt ? formatDate(checkedAt) : "jamais"}`;
}

// Replaces one row's value by the text of its input.
export function editRate(rows: readonly StoredRateRow[], key: string, value: string): StoredRateRow[] {
  return rows.map((row) => (row.key === key ? { ...row, value } : row));
}
