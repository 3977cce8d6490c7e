import { rerunInTimeZones } from "../testing/timeZones";

// Date cells of a stock sheet and its expiries, in each zone.
rerunInTimeZones("stock sheet dates in each time zone", ["ui/stock/stockSheet.test.ts"]);
