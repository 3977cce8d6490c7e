// An expiry cell of an imported file, as the day stored: a spreadsheet date
// or day number, a day written day first or year first, or a month and year
// as boxes print them ("12/2028", "EXP 01/2027"), which is the last day of
// that month. Anything else is no date: never an impossible day (31/02),
// never a text kept in place of a date.

import { isoDay, isRealDay, localIsoDate } from "./format";

// null when the cell names no day; "" when it says there is none.
export function readExpiryCell(value: unknown): string | null {
  if (value === undefined || value === null || value === false || value === 0) return "";
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : localIsoDate(value);
  if (typeof value === "number") return serialDay(value);
  if (typeof value !== "string") return null;
  return textDay(value.trim().replace(/^exp\b\.?:?\s*/i, ""));
}

const lastSerialDay = 2958465;
const msPerDay = 86_400_000;

// Day 1 is 1 January 1900; day 60 is the 29 February that 1900 never had.
function serialDay(serial: number): string | null {
  const day = Math.floor(serial);
  if (!Number.isFinite(day) || day < 1 || day > lastSerialDay || day === 60) return null;
  const sinceEpoch = day < 60 ? day : day - 1;
  const date = new Date(Date.UTC(1899, 11, 31) + sinceEpoch * msPerDay);
  return isoDay(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
}

function realDay(year: number, month: number, day: number): string | null {
  return isRealDay(year, month, day) ? isoDay(year, month, day) : null;
}

function textDay(text: string): string | null {
  if (text === "") return "";
  const yearFirst = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (yearFirst) return realDay(Number(yearFirst[1]), Number(yearFirst[2]), Number(yearFirst[3]));
  const dayFirst = /^(\d{1,2})[/-](\d{1,2})[/-](\d{4})$/.exec(text);
  if (dayFirst) return realDay(Number(dayFirst[3]), Number(dayFirst[2]), Number(dayFirst[1]));
  const monthYear = /^(\d{1,2})[/-](\d{4})$/.exec(text);
  if (monthYear) {
    const [month, year] = [Number(monthYear[1]), Number(monthYear[2])];
    if (month < 1 || month > 12) return null;
    // Day 0 of the next month is the last of this one.
    return isoDay(year, month, new Date(Date.UTC(year, month, 0)).getUTCDate());
  }
  return null;
}
