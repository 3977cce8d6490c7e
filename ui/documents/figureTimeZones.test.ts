import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// The host and this process each read their time zone once, so the day, month
// and expiry figures run again in child runs started with each zone.
const zones = ["UTC", "Indian/Antananarivo"];
const dateTests = ["ui/documents/dashboardFigures.test.ts", "ui/documents/reportFigures.test.ts"];
const root = fileURLToPath(new URL("../..", import.meta.url));
const vitest = fileURLToPath(new URL("../../node_modules/vitest/vitest.mjs", import.meta.url));

describe("dashboard and report figures in each time zone", () => {
  it.each(zones)("%s", (zone) => {
    const run = spawnSync(process.execPath, [vitest, "run", ...dateTests], {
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
