// The rates tab's writes: the table as edited, a result of the online check,
// and the texts that dress the printed payslip.

import type { SqlStatement } from "../db/access";
import { formatDate } from "../db/format";
import type { FieldValue } from "../db/numbers";
import { readNumberField, type NumberRules } from "../shell/controls/numberRules";
import { payrollRateLabels, type RateRow } from "./computation";
import { numberText } from "../shell/controls/fieldText";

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

// Percentages to the hundredth and amounts in Ariary: none is below 0. The
// amounts (ceilings, brackets, minimum, reduction) read as money is printed.
const percentRules: NumberRules = { min: 0, step: 0.01 };
const amountRateRules: NumberRules = { ...percentRules, amount: true };

export function rateRules(key: string): NumberRules {
  return key.includes("_rate") ? percentRules : amountRateRules;
}

export type RatesReading = { ok: true; rows: RateRow[] } | { ok: false; message: string };

// The rows as numbers, read as the rates tab's fields read them; an emptied
// input counts as 0. The first field that cannot be read refuses them all.
export function readRates(rows: readonly StoredRateRow[]): RatesReading {
  const read: RateRow[] = [];
  for (const row of rows) {
    const reading = readNumberField(rateLabel(row.key), numberText(row.value), rateRules(row.key));
    if (!reading.ok) return reading;
    read.push({ key: row.key, value: reading.value ?? 0 });
  }
  return { ok: true, rows: read };
}

export type RatesSave = { ok: true; statements: SqlStatement[] } | { ok: false; message: string };

// Every row is written, changed or not; an emptied input stores 0.
export function ratesSaveStatements(rows: readonly StoredRateRow[]): RatesSave {
  const reading = readRates(rows);
  if (!reading.ok) return reading;
  return {
    ok: true,
    statements: reading.rows.map((row) => ({
      sql: "UPDATE payroll_rates SET value=$1,updated_at=CURRENT_TIMESTAMP WHERE key=$2",
      params: [row.value, row.key],
    })),
  };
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
