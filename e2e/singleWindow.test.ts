// One window per data folder, in the real window: a later start on the same
// folder brings the open window forward (or says so when it cannot) and ends,
// opening no second window with its own login; once the first was killed, a
// new start opens as usual.
import { execFileSync, spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { hostProcess } from "./pageProcess";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import { findWindow, visibleWindow } from "./x11";

const title = "ZANVEK OFFLINE";
const alreadyOpen = "ZANVEK OFFLINE est déjà ouvert.";

function xdotool(...args: string[]): string {
  try {
    return execFileSync("xdotool", args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
  } catch {
    return "";
  }
}

const focusedWindowName = () => xdotool("getwindowfocus", "getwindowname");
const visibleWindowsOf = (pid: number) => xdotool("search", "--onlyvisible", "--pid", String(pid)).split("\n").filter(Boolean);
const visibleWindowsNamed = (name: string) =>
  xdotool("search", "--onlyvisible", "--name", `^${name}$`).split("\n").filter(Boolean);

describe("a second start on the same data folder", () => {
  const { home, env } = isolatedHome();
  let session: Session;
  let other: ChildProcess | undefined;
  let host = 0;

  beforeAll(async () => {
    // The window of the file before may still be closing: the count below is of this one alone.
    await eventually(() => visibleWindowsNamed(title), (ids) => ids.length === 0, 30_000);
    session = await Session.start(env);
    await session.waitFor("#root > *");
    host = hostProcess(findWindow(title));
  });

  afterAll(async () => {
    other?.kill();
    if (host) process.kill(host, "SIGCONT");
    await session?.close().catch(() => undefined);
  });

  it("brings the open window forward, opens no other and ends", async () => {
    // Another program has the focus.
    other = spawn("xmessage", ["-title", "Autre programme", "autre programme"], { stdio: "ignore" });
    const otherId = await eventually(() => visibleWindow("Autre programme"), (id) => id !== "");
    xdotool("windowfocus", "--sync", otherId);
    expect(focusedWindowName()).toBe("Autre programme");

    const second = spawnSync(hostBinary, [], { env, encoding: "utf8", timeout: 30_000 });
    expect(second.status).toBe(0);
    expect(second.stderr).toContain(alreadyOpen);
    expect(await eventually(focusedWindowName, (name) => name === title)).toBe(title);
    expect(visibleWindowsNamed(title)).toHaveLength(1);
    expect(await session.title()).toBe("Zanvek");
  });

  it("says so in a message box when the open window does not answer, and ends", async () => {
    process.kill(host, "SIGSTOP");
    try {
      const second = spawn(hostBinary, [], { env, stdio: ["ignore", "ignore", "pipe"] });
      let said = "";
      second.stderr?.on("data", (chunk) => (said += chunk));
      const ended = new Promise<number | null>((done) => second.on("exit", done));
      const box = await eventually(() => visibleWindowsOf(second.pid ?? 0), (ids) => ids.length > 0, 30_000);
      expect(box).toHaveLength(1);
      expect(xdotool("getwindowname", box[0])).toBe(title);
      expect(said).toContain(alreadyOpen);
      xdotool("windowfocus", "--sync", box[0]);
      await new Promise((wait) => setTimeout(wait, 500));
      xdotool("key", "Return");
      expect(await ended).toBe(0);
    } finally {
      process.kill(host, "SIGCONT");
    }
    expect(await session.title()).toBe("Zanvek");
  });

  it("opens as usual once the first window was killed", async () => {
    process.kill(host, "SIGKILL");
    expect(await eventually(() => visibleWindowsNamed(title), (ids) => ids.length === 0)).toEqual([]);
    host = 0;
    await session.close().catch(() => undefined);
    // The killed process left its lock file behind: it holds no lock.
    expect(existsSync(join(home, "data", "mg.orvidel.zanvek", "window.lock"))).toBe(true);

    session = await Session.start(env);
    await session.waitFor("#root > *");
    expect(visibleWindowsNamed(title)).toHaveLength(1);
  });
});
