import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// A process reads its time zone once, so the date rules of the duty rota run
// again in child processes started with each zone the pharmacy meets.
const zones = ["UTC", "Indian/Antananarivo", "Europe/Paris"];
const pureTests = ["ui/settings/dutyDates.test.ts", "ui/settings/dutyRota.test.ts"];
const root = fileURLToPath(new URL("../..", import.meta.url));
const vitest = fileURLToPath(new URL("../../node_modules/vitest/vitest.mjs", import.meta.url));

describe("duty rota dates in each time zone", () => {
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
