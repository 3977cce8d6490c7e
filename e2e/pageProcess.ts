// The host and its page process seen from outside, and keys pressed on the
// window as the person would press them.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

// The process id of the host that shows the window `windowId`.
export function hostProcess(windowId: string): number {
  return Number(execFileSync("xdotool", ["getwindowpid", windowId], { encoding: "utf8" }).trim());
}

// The WebKitWebProcess child of the host, or 0 while there is none.
export function pageProcess(host: number): number {
  try {
    const found = execFileSync("pgrep", ["-P", String(host), "-f", "/WebKitWebProcess "], { encoding: "utf8" });
    return Number(found.trim().split("\n")[0]);
  } catch {
    return 0;
  }
}

// Resident memory of a process in KiB.
export function residentKiB(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)?.[1] ?? 0);
}

// Real key presses on the focused window, e.g. "F5", "ctrl+r".
export function pressKeys(windowId: string, keys: string[]): void {
  execFileSync("xdotool", ["windowfocus", "--sync", windowId]);
  for (const key of keys) execFileSync("xdotool", ["key", "--clearmodifiers", key]);
}

// Text typed key by key on the focused window.
export function typeKeys(windowId: string, text: string): void {
  execFileSync("xdotool", ["windowfocus", "--sync", windowId]);
  execFileSync("xdotool", ["type", "--delay", "50", text]);
}
