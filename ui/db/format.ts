// Texts the interface shows, prints and stores: amounts in Ariary, numbers,
// dates, today's date, reference numbers and CSV cells.

import { readStoredNumber, type FieldValue } from "./numbers";

const wholeFormat = new Intl.NumberFormat("fr-FR", { minimumFractionDigits: 0, maximumFractionDigits: 0 });
const centsFormat = new Intl.NumberFormat("fr-FR", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

// French grouping with "." between thousands; two decimals whenever there is
// a fraction, even one that rounds to ",00".
export function formatNumber(value: FieldValue): string {
  const n = readStoredNumber(value);
  const format = Number.isInteger(n) ? wholeFormat : centsFormat;
  return format.format(n).replace(/\s/g, ".");
}

// A count of lines, cells or characters, a space between thousands.
export const grouped = (n: number) => String(n).replace(/\B(?=(\d{3})+$)/g, " ");

export function formatMoney(value: FieldValue): string {
  return `${formatNumber(value)} Ar`;
}

function twoDigits(n: number): string {
  return String(n).padStart(2, "0");
}

// Day/month/year of the date written at the start of the value. The date is
// taken as written: a UTC timestamp shows its own calendar day in every zone.
// A value that starts with no date (an expiry kept as typed) shows as it is.
export function formatDate(value: FieldValue): string {
  if (value === undefined || value === null || value === "" || value === 0 || value === false) return "—";
  if (typeof value === "number" && Number.isNaN(value)) return "—";
  const day = new Date(`${String(value).slice(0, 10)}T00:00:00`);
  if (Number.isNaN(day.getTime())) return String(value);
  return `${twoDigits(day.getDate())}/${twoDigits(day.getMonth() + 1)}/${day.getFullYear()}`;
}

// Today's date on the local clock, as the database stores business dates.
// A calendar day as year-month-day with four, two and two digits.
export function isoDay(year: number, month: number, day: number): string {
  return `${String(year).padStart(4, "0")}-${twoDigits(month)}-${twoDigits(day)}`;
}

// Whether year, month (1–12) and day name a day the calendar has.
export function isRealDay(year: number, month: number, day: number): boolean {
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

// The local calendar day of `date`, with no zone conversion.
export function localIsoDate(date: Date): string {
  return isoDay(date.getFullYear(), date.getMonth() + 1, date.getDate());
}

export function todayIso(): string {
  return localIsoDate(new Date());
}

const randomCombinations = 36 ** 4;

// prefix-TIME-RAND: the time in milliseconds and four random characters, both
// in base 36 and capitals. Uniqueness is left to the tables' UNIQUE rules.
export function makeReference(prefix = "REF"): string {
  const time = Date.now().toString(36).toUpperCase();
  const random = Math.floor(Math.random() * randomCombinations)
    .toString(36)
    .padStart(4, "0")
    .toUpperCase();
  return `${prefix}-${time}-${random}`;
}

// "PAY-" + YYYYMM + "-" + the last six characters of a fresh reference.
export function payslipNumber(period: string, reference: string = makeReference()): string {
  return `PAY-${period.replace("-", "")}-${reference.slice(-6)}`;
}

// A text a spreadsheet program would run as a formula; one already behind
// apostrophes gets one more, so reading a cell back takes exactly one off.
const formulaStart = /^'*[=+\-@\t\r]/;

// One cell of the ";"-separated export, quoted only when it must be. A text
// that could start a formula gets a leading apostrophe; numbers, negative
// ones included, stay numbers.
export function csvCell(value: FieldValue): string {
  if (value === undefined || value === null) return "";
  const text = typeof value === "string" && formulaStart.test(value) ? `'${value}` : String(value);
  return /[;"\n\r]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// A cell read back from such a file: the apostrophe put before a formula
// start is taken off again.
export function csvCellText(cell: string): string {
  return cell.startsWith("'") && formulaStart.test(cell.slice(1)) ? cell.slice(1) : cell;
}
