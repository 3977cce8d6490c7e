// Calendar arithmetic of the duty rota: whole days, no clock, no time zone.

import { localIsoDate } from "../db/format";

export const dutyCycles = ["Hebdomadaire", "Quinzaine", "Mensuelle"] as const;

// Built from its parts, so a shift of the clock never moves the day.
function calendarDay(year: number, monthIndex: number, day: number): Date {
  const date = new Date(year, monthIndex, day);
  date.setFullYear(year, monthIndex, day);
  return date;
}

function daysInMonth(year: number, monthIndex: number): number {
  return calendarDay(year, monthIndex + 1, 0).getDate();
}

// A complete, existing date; null for an emptied or half-typed one.
export function readIsoDate(text: string): { year: number; monthIndex: number; day: number } | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month - 1)) return null;
  return { year, monthIndex: month - 1, day };
}

// The last day of a period starting on startDate; null without a valid start.
export function proposeDutyEnd(startDate: string, periodType: string): string | null {
  const start = readIsoDate(startDate);
  if (!start) return null;
  const { year, monthIndex, day } = start;
  if (periodType === "Hebdomadaire") return localIsoDate(calendarDay(year, monthIndex, day + 6));
  if (periodType === "Quinzaine") return localIsoDate(calendarDay(year, monthIndex, day + 14));
  // Monthly, and any other cycle a restored file may hold.
  const nextYear = monthIndex === 11 ? year + 1 : year;
  const nextMonth = (monthIndex + 1) % 12;
  const sameDay = Math.min(day, daysInMonth(nextYear, nextMonth));
  return localIsoDate(calendarDay(nextYear, nextMonth, sameDay - 1));
}
