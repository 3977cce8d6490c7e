// Looks at the application's X window from outside, as a window manager would.
import { execFileSync } from "node:child_process";

export function findWindow(title: string): string {
  const ids = execFileSync("xdotool", ["search", "--name", `^${title}$`], { encoding: "utf8" }).trim().split("\n");
  const id = ids.at(-1);
  if (!id) throw new Error(`no window named ${title}`);
  return id;
}

export function windowSize(id: string): { width: number; height: number } {
  const info = execFileSync("xwininfo", ["-id", id], { encoding: "utf8" });
  const width = Number(/Width: (\d+)/.exec(info)?.[1]);
  const height = Number(/Height: (\d+)/.exec(info)?.[1]);
  return { width, height };
}

export function minimumSize(id: string): { width: number; height: number } {
  const hints = execFileSync("xprop", ["-id", id, "WM_NORMAL_HINTS"], { encoding: "utf8" });
  const match = /minimum size: (\d+) by (\d+)/.exec(hints);
  if (!match) throw new Error(`no minimum size in ${hints}`);
  return { width: Number(match[1]), height: Number(match[2]) };
}

export function windowIconSize(id: string): number {
  const icon = execFileSync("xprop", ["-id", id, "_NET_WM_ICON"], { encoding: "utf8" });
  const match = /Icon \((\d+) x \d+\)/.exec(icon);
  return Number(match?.[1] ?? 0);
}

// The id of the mapped window titled `title`, or "" while there is none.
export function visibleWindow(title: string): string {
  try {
    const ids = execFileSync("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`], { encoding: "utf8" });
    return ids.trim().split("\n")[0] ?? "";
  } catch {
    return "";
  }
}

// Presses the window's close button, as a window manager would.
export function requestClose(id: string): void {
  execFileSync("python3", [new URL("./wm_delete_window.py", import.meta.url).pathname, id]);
}

// Types into whatever has the keyboard focus (a native dialog), then Return.
export function typeIntoFocused(text: string): void {
  // A freshly mapped GTK dialog needs a moment before it takes keys.
  execFileSync("sleep", ["0.5"]);
  execFileSync("xdotool", ["type", "--delay", "20", text]);
  // The file chooser checks the typed folder before it accepts Return.
  execFileSync("sleep", ["1"]);
  execFileSync("xdotool", ["key", "Return"]);
}
