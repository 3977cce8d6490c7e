import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// A process reads its time zone once, so the date-dependent tables run again
// in child processes started with each zone the pharmacy's data meets.
const zones = ["UTC", "Indian/Antananarivo"];
const pureTests = ["ui/db/format.test.ts", "ui/db/units.test.ts", "ui/db/errors.test.ts"];
const root = fileURLToPath(new URL("../..", import.meta.url));
const vitest = fileURLToPath(new URL("../../node_modules/vitest/vitest.mjs", import.meta.url));

describe("formatters and unit model in each time zone", () => {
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
    expect(output).not.toMatch(/skipped/);
  });
});
