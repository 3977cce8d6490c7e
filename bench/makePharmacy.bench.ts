// Writes a generated pharmacy where bench/make_pharmacy.sh asks; skipped in
// the benchmark run.
import { it } from "vitest";
import { makePharmacy } from "./pharmacy";

const folder = process.env.ZANVEK_PHARMACY_FOLDER;

it.skipIf(!folder)("writes a generated pharmacy", async () => {
  await makePharmacy(folder ?? "", {
    medicines: Number(process.env.ZANVEK_PHARMACY_MEDICINES ?? 20_000),
    years: Number(process.env.ZANVEK_PHARMACY_YEARS ?? 3),
  });
});
