import { pharmacyZones, rerunInTimeZones } from "../testing/timeZones";

// Date cells of a spreadsheet, serial days and the expiry watch, also west of UTC.
rerunInTimeZones(
  "catalogue dates in each time zone",
  [
    "ui/catalogue/importFile.test.ts",
    "ui/catalogue/importedMedicine.test.ts",
    "ui/catalogue/productList.test.ts",
    "ui/catalogue/productForm.test.ts",
  ],
  [...pharmacyZones, "America/New_York"],
);
