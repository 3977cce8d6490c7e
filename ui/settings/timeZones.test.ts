import { pharmacyZones, rerunInTimeZones } from "../testing/timeZones";

rerunInTimeZones(
  "duty rota dates in each time zone",
  ["ui/settings/dutyDates.test.ts", "ui/settings/dutyRota.test.ts"],
  [...pharmacyZones, "Europe/Paris"],
);
