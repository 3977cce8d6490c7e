// What the window benchmarks share: the real window on a copy of a generated
// pharmacy, the manager's login, the raw baseline and the figures' layout.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { firstAccounts } from "../e2e/pharmacy";
import { buildDir, Session } from "../e2e/webdriver";
import { pharmacyHome } from "./pharmacy";

export function median(times: readonly number[]): number {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// "label: 123.4 ms (raw 45.6 ms, ×2.71)"
export function figure(label: string, ms: number, rawMs?: number): string {
  const raw = rawMs === undefined ? "" : ` (raw ${rawMs.toFixed(1)} ms, ×${(ms / rawMs).toFixed(2)})`;
  return `${label}: ${ms.toFixed(1)} ms${raw}`;
}

export interface RawQuery {
  ms: number;
  rows: number;
}

// Median time of `sql` on the SQLite C API, reading every column, and its row count.
export function rawQuery(db: string, sql: string, values: readonly (string | number)[] = [], runs = 5): RawQuery {
  const out = execFileSync(join(buildDir, "bin", "raw_query"), [db, String(runs), sql, ...values.map(String)], {
    encoding: "utf8",
  });
  const answer: RawQuery = JSON.parse(out);
  return answer;
}

export interface PharmacyWindow {
  session: Session;
  home: string;
}

// The window on a fresh copy of `db`, once its opening is over (login shown).
export async function windowOn(db: string): Promise<PharmacyWindow> {
  const { home, env } = pharmacyHome(db);
  const session = await Session.start(env);
  await session.waitForText("Connexion", 120_000);
  return { session, home };
}

export async function logInAsManager(session: Session): Promise<void> {
  const manager = firstAccounts[0];
  await session.type(await session.field("Nom d’utilisateur"), manager.username);
  await session.type(await session.find(".password-field input"), manager.first);
  await session.click(await session.button("Se connecter"));
  await session.waitFor("nav button.active", 60_000);
}

// Page helpers: a frame that has been painted, typing as the keyboard does
// into a React field, and the page reached by its entry in the side bar.
export const pageHelpers = `
  const painted = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  const typeInto = (input, text) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const until = async (started, test) => {
    while (!test()) {
      if (performance.now() - started > 900000) throw new Error("not shown after 15 minutes");
      await painted();
    }
    return performance.now() - started;
  };
  const openPage = (label) =>
    [...document.querySelectorAll("nav button")].find((button) => button.textContent.includes(label)).click();
`;

// Page script: the longest gap between two frames, in \`stall\`, until
// \`running\` is set false.
export const frameGapWatch = `
  let last = performance.now();
  let stall = 0;
  let running = true;
  const frame = () => {
    const now = performance.now();
    stall = Math.max(stall, now - last);
    last = now;
    if (running) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
`;

export interface Memory {
  rssMb: number;
  peakMb: number;
}

// The process named `name` (as /proc shows its first 15 characters) of the
// window whose per-user folders are under `home` (found by that folder in
// its environment).
export function processId(home: string, name: string): string {
  for (const pid of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      if (!readFileSync(`/proc/${pid}/comm`, "utf8").startsWith(name.slice(0, 15))) continue;
      if (readFileSync(`/proc/${pid}/environ`, "utf8").includes(home)) return pid;
    } catch {
      // The process ended while being read.
    }
  }
  throw new Error(`no process ${name} found for this window`);
}

// Resident and peak memory of that process.
export function processMemory(home: string, name: string): Memory {
  const status = readFileSync(`/proc/${processId(home, name)}/status`, "utf8");
  const mb = (key: string) => Number(new RegExp(`${key}:\\s+(\\d+)`).exec(status)?.[1] ?? NaN) / 1024;
  return { rssMb: mb("VmRSS"), peakMb: mb("VmHWM") };
}

// Starts the process's peak (VmHWM) again from its present size, so that
// what a bench did before does not count.
export function resetPeak(home: string, name: string): void {
  writeFileSync(`/proc/${processId(home, name)}/clear_refs`, "5");
}

export function webProcessMemory(home: string): Memory {
  return processMemory(home, "WebKitWebProcess");
}
