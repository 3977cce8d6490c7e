// A process reads its time zone once, so date-dependent test files are run
// again in child Vitest processes, one per zone the pharmacy's data meets.
import { spawnSync } from "node:child_process";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const vitest = resolve(root, "node_modules/vitest/vitest.mjs");

export const pharmacyZones = ["UTC", "Indian/Antananarivo"];

// Declares one test per zone that reruns `files` (paths from the repository
// root) under that zone; each must pass whole, nothing skipped.
export function rerunInTimeZones(title: string, files: string[], zones: string[] = pharmacyZones): void {
  describe(title, () => {
    it.each(zones)("%s", (zone) => {
      const run = spawnSync(process.execPath, [vitest, "run", ...files], {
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
}
