import { rerunInTimeZones } from "../testing/timeZones";

rerunInTimeZones("formatters and unit model in each time zone", [
  "ui/db/format.test.ts",
  "ui/db/units.test.ts",
  "ui/db/errors.test.ts",
  "ui/db/expiryCell.test.ts",
]);
