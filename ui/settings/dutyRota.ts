// The duty periods: new ones, the form's date rules, what is shown, what is
// current, and the row that a save writes.
import type { SqlStatement } from "../db/access";
import { formatDate, makeReference, todayIso } from "../db/format";
import { proposeDutyEnd } from "./dutyDates";

export const dutyStatuses = ["Planifiée", "En cours", "Terminée", "Annulée"] as const;
export const allCycles = "Toutes";

export interface DutyPeriod {
  id?: number;
  reference: string;
  period_type: string;
  start_date: string;
  end_date: string;
  start_time: string;
  end_time: string;
  // The chosen id, or empty for "Non affecté".
  employee_id: number | string | null;
  label: string;
  status: string;
  notes: string;
}

export interface LoadedDuty extends DutyPeriod {
  id: number;
  employee_code: string | null;
  last_name: string | null;
  first_name: string | null;
}

export function blankDuty(): DutyPeriod {
  const today = todayIso();
  return {
    reference: makeReference("GARDE"),
    period_type: "Hebdomadaire",
    start_date: today,
    end_date: proposeDutyEnd(today, "Hebdomadaire") ?? today,
    start_time: "08:00",
    end_time: "08:00",
    employee_id: "",
    label: "Pharmacie de garde",
    status: "Planifiée",
    notes: "",
  };
}

// The form of an existing period: its stored end stands until start or cycle change.
export function dutyForm(period: LoadedDuty): DutyPeriod {
  const { employee_code: _code, last_name: _last, first_name: _first, ...stored } = period;
  return { ...stored, employee_id: period.employee_id ?? "" };
}

// A new start proposes its end; an emptied or half-typed start is refused.
export function withStartDate(form: DutyPeriod, startDate: string): DutyPeriod {
  const end = proposeDutyEnd(startDate, form.period_type);
  return end === null ? form : { ...form, start_date: startDate, end_date: end };
}

export function withCycle(form: DutyPeriod, periodType: string): DutyPeriod {
  const end = proposeDutyEnd(form.start_date, periodType);
  return { ...form, period_type: periodType, end_date: end ?? form.end_date };
}

function searchText(period: LoadedDuty): string {
  return [period.reference, period.label, period.last_name ?? "", period.notes ?? ""].join(" ").toLowerCase();
}

export function shownDuties(periods: readonly LoadedDuty[], search: string, cycle: string): LoadedDuty[] {
  const wanted = search.toLowerCase();
  return periods.filter(
    (period) => (cycle === allCycles || period.period_type === cycle) && searchText(period).includes(wanted),
  );
}

// Dates compare as their YYYY-MM-DD texts.
export function isCurrentDuty(period: DutyPeriod, today: string): boolean {
  return period.start_date <= today && period.end_date >= today && period.status !== "Annulée";
}

export function isUpcomingDuty(period: DutyPeriod, today: string): boolean {
  return period.start_date > today && period.status === "Planifiée";
}

export interface DutySummary {
  current: number;
  currentDates: string;
  upcoming: number;
}

export function dutySummary(periods: readonly LoadedDuty[], today: string): DutySummary {
  const current = periods.filter((period) => isCurrentDuty(period, today));
  const first = current[0];
  return {
    current: current.length,
    currentDates: first ? `${formatDate(first.start_date)} au ${formatDate(first.end_date)}` : "Aucune garde active",
    upcoming: periods.filter((period) => isUpcomingDuty(period, today)).length,
  };
}

export function statusBadgeClass(status: string): string {
  if (status === "Terminée") return "badge neutral";
  if (status === "Annulée") return "badge danger";
  return "badge success";
}

export function stateText(period: LoadedDuty, today: string): string {
  return isCurrentDuty(period, today) ? "En cours" : period.status;
}

export function responsibleName(period: LoadedDuty): string | null {
  return period.last_name ? `${period.last_name} ${period.first_name ?? ""}` : null;
}

export const endBeforeStart = "La date de fin doit suivre la date de début.";

// Null when the end comes before the start (an equal end is a one-day period).
export function dutySaveStatement(form: DutyPeriod): SqlStatement | null {
  if (form.end_date < form.start_date) return null;
  const employee = form.employee_id === null || form.employee_id === "" ? null : Number(form.employee_id);
  const textOf = (value: string | undefined | null) => String(value ?? "");
  const values = [
    textOf(form.reference).trim(),
    textOf(form.period_type),
    textOf(form.start_date),
    textOf(form.end_date),
    textOf(form.start_time),
    textOf(form.end_time),
    employee,
    textOf(form.label),
    textOf(form.status),
    textOf(form.notes),
  ];
  const columns = "reference,period_type,start_date,end_date,start_time,end_time,employee_id,label,status,notes";
  if (form.id === undefined) {
    return {
      sql: `INSERT INTO duty_schedules (${columns}) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)`,
      params: values,
    };
  }
  const assignments = columns
    .split(",")
    .map((column, i) => `${column}=$${i + 1}`)
    .join(",");
  return {
    sql: `UPDATE duty_schedules SET ${assignments},updated_at=CURRENT_TIMESTAMP WHERE id=$11`,
    params: [...values, form.id],
  };
}

export const dutyPlanTitle = "PLANNING DES PHARMACIES DE GARDE";
export const dutyPlanColumns = ["Période", "Du", "Au", "Horaires", "Responsable", "Statut"];

// The stored status is printed, never "En cours".
export function dutyPlanRows(periods: readonly LoadedDuty[]): string[][] {
  return periods.map((period) => [
    period.period_type,
    formatDate(period.start_date),
    formatDate(period.end_date),
    `${period.start_time ?? ""}–${period.end_time ?? ""}`,
    responsibleName(period) ?? "Non affecté",
    period.status,
  ]);
}
