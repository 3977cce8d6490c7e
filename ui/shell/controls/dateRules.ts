// How a date field's text is read: day first, as a French-speaking person
// types it ("31122027", "31/12/2027", "31-12-2027", "31.12.2027"), or as the
// app itself writes dates ("2027-12-31"). Nothing else is guessed: a text
// that is not one whole calendar date is refused, never turned into another.

import { isoDay, isRealDay } from "../../db/format";

export type TypedDate = { state: "empty" } | { state: "date"; iso: string } | { state: "unreadable" };

export type DateFieldReading = { ok: true; value: string | null } | { ok: false; message: string };

export const unreadableDateRule = "date illisible (ex. 31/12/2027 ou 31122027)";
export const unreadableMonthRule = "mois illisible (ex. 03/2026 ou 032026)";

const dayFirstDigits = /^(\d{2})(\d{2})(\d{4})$/;
const dayFirst = /^(\d{1,2})[/.\- ](\d{1,2})[/.\- ](\d{4})$/;
const yearFirst = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;
const monthFirstDigits = /^(\d{2})(\d{4})$/;
const monthFirst = /^(\d{1,2})[/.\- ](\d{4})$/;
const yearFirstMonth = /^(\d{4})-(\d{1,2})$/;

// Years a pharmacy's dates can hold: a birth, a hire, an expiry.
const firstYear = 1900;
const lastYear = 2199;

function calendarDate(year: number, month: number, day: number): TypedDate {
  if (year < firstYear || year > lastYear || !isRealDay(year, month, day)) return { state: "unreadable" };
  return { state: "date", iso: isoDay(year, month, day) };
}

export function readTypedDate(text: string): TypedDate {
  const typed = text.trim();
  if (typed === "") return { state: "empty" };
  const dayMonthYear = dayFirstDigits.exec(typed) ?? dayFirst.exec(typed);
  if (dayMonthYear !== null) {
    const [, day, month, year] = dayMonthYear;
    return calendarDate(Number(year), Number(month), Number(day));
  }
  const yearMonthDay = yearFirst.exec(typed);
  if (yearMonthDay !== null) {
    const [, year, month, day] = yearMonthDay;
    return calendarDate(Number(year), Number(month), Number(day));
  }
  return { state: "unreadable" };
}

// A month (a payslip's period) typed month first ("032026", "03/2026") or
// as the app writes it ("2026-03"); `iso` is then year-month.
export function readTypedMonth(text: string): TypedDate {
  const typed = text.trim();
  if (typed === "") return { state: "empty" };
  const monthYear = monthFirstDigits.exec(typed) ?? monthFirst.exec(typed);
  const yearMonth = yearFirstMonth.exec(typed);
  let read: TypedDate = { state: "unreadable" };
  if (monthYear !== null) read = calendarDate(Number(monthYear[2]), Number(monthYear[1]), 1);
  else if (yearMonth !== null) read = calendarDate(Number(yearMonth[1]), Number(yearMonth[2]), 1);
  return read.state === "date" ? { state: "date", iso: read.iso.slice(0, 7) } : read;
}

// A stored date as the field shows it; a stored text that is no date shows
// as it is, so the person sees it and can type it again.
export function dateFieldText(stored: string): string {
  const read = readTypedDate(stored);
  if (read.state !== "date") return stored;
  const [year, month, day] = read.iso.split("-");
  return `${day}/${month}/${year}`;
}

export function monthFieldText(stored: string): string {
  const read = readTypedMonth(stored);
  if (read.state !== "date") return stored;
  const [year, month] = read.iso.split("-");
  return `${month}/${year}`;
}

// `value` is null for an empty field; the date (or the month) otherwise,
// year first.
export function readDateField(label: string, text: string, required = false, month = false): DateFieldReading {
  const read = month ? readTypedMonth(text) : readTypedDate(text);
  if (read.state === "unreadable") return { ok: false, message: `${label} : ${month ? unreadableMonthRule : unreadableDateRule}` };
  if (read.state === "empty") return required ? { ok: false, message: `${label} : valeur obligatoire` } : { ok: true, value: null };
  return { ok: true, value: read.iso };
}
