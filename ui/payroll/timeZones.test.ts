import { rerunInTimeZones } from "../testing/timeZones";

rerunInTimeZones("payroll dates in each time zone", ["ui/payroll/dates.test.ts", "ui/payroll/computation.test.ts"]);
