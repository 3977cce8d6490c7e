import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// A process reads its time zone once, so the catalogue's date rules (date
// cells of a spreadsheet, serial days, the expiry watch) run again in child
// processes started in the pharmacy's zone, in UTC and west of it.
const zones = ["UTC", "Indian/Antananarivo", "America/New_York"];
const pureTests = [
  "ui/catalogue/importFormat.test.ts",
  "ui/catalogue/importFile.test.ts",
  "ui/catalogue/importedMedicine.test.ts",
  "ui/catalogue/productList.test.ts",
  "ui/catalogue/productForm.test.ts",
];
const root = fileURLToPath(new URL("../..", import.meta.url));
const vitest = fileURLToPath(new URL("../../node_modules/vitest/vitest.mjs", import.meta.url));

describe("catalogue dates in each time zone", () => {
  it.each(zones)("%s", (zone) => {
    const run = spawnSync(process.execPath, [vitest, "run", ...pureTests], {
      cwd: root,
      env: { ...process.env, TZ: zone, NO_COLOR: "1" },
      encoding: "utf8",
      timeout: 120_000,
    });
    const output = `${run.stdout}\n${run.stderr}`;
    expect(run.status, output).toBe(0);
    expect(output).toMatch(/Tests\s+\d+ passed/);
    expect(output).not.toMatch(/skipped|failed/);
  });
});
