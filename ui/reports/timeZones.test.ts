import { rerunInTimeZones } from "../testing/timeZones";

// The host and the test each read their zone once: the day, month and expiry figures run again.
rerunInTimeZones("dashboard and report figures in each time zone", [
  "ui/reports/dashboardFigures.test.ts",
  "ui/reports/reportFigures.test.ts",
]);
