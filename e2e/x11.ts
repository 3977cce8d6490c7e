// Looks at the application's X window from outside, as a window manager would.
import { execFileSync, spawn } from "node:child_process";
import { eventually } from "./eventually";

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

const pause = (ms: number) => new Promise((wait) => setTimeout(wait, ms));

// Answers the native dialog titled `title` as a user would: waits for it,
// focuses it, replaces the name field with `typed` when given, then presses
// Return until the dialog is gone (a file chooser checks the typed folder
// before it takes Return). Resolves to whether the dialog was seen and closed.
export async function answerDialog(title: string, typed?: string): Promise<boolean> {
  const id = await eventually(() => visibleWindow(title), (found) => found !== "");
  if (id === "") return false;
  execFileSync("xdotool", ["windowfocus", "--sync", id]);
  // A freshly mapped GTK dialog needs a moment before it takes keys.
  await pause(500);
  if (typed !== undefined) {
    execFileSync("xdotool", ["key", "ctrl+a"]);
    execFileSync("xdotool", ["type", "--delay", "20", typed]);
  }
  for (let attempt = 0; attempt < 10; attempt++) {
    await pause(1000);
    if (visibleWindow(title) === "") break;
    try {
      execFileSync("xdotool", ["windowfocus", "--sync", id], { stdio: "ignore" });
      execFileSync("xdotool", ["key", "Return"]);
    } catch {
      // The dialog went away between the look and the key: it was answered.
    }
  }
  return visibleWindow(title) === "";
}

// An X screen of its own, `width` × `height`, with no window manager (its
// work area is the whole screen): its display name, and how to end it.
export async function startScreen(width: number, height: number): Promise<{ display: string; stop: () => void }> {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  const number = await new Promise<string>((done, fail) => {
    let written = "";
    server.stdio[3]?.on("data", (chunk: Buffer) => {
      written += chunk.toString();
      if (written.includes("\n")) done(written.trim());
    });
    server.on("exit", (code) => fail(new Error(`Xvfb ended with ${code}`)));
  });
  return { display: `:${number}`, stop: () => server.kill() };
}

// Where the window stands on its screen, and its size.
export function windowGeometry(id: string): { x: number; y: number; width: number; height: number } {
  const info = execFileSync("xwininfo", ["-id", id], { encoding: "utf8" });
  const read = (name: string) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)?.[1]);
  return { x: read("Absolute upper-left X"), y: read("Absolute upper-left Y"), width: read("Width"), height: read("Height") };
}

// A real click of the mouse at a point of the screen.
export function clickAt(x: number, y: number): void {
  execFileSync("xdotool", ["mousemove", "--sync", String(Math.round(x)), String(Math.round(y)), "click", "1"]);
}

// Picks `path` in the open dialog titled `title`. It starts on the recent
// files, where typing searches: the path goes into its location field.
export async function chooseFile(title: string, path: string): Promise<boolean> {
  const chooser = await eventually(() => visibleWindow(title), (found) => found !== "");
  if (chooser === "") return false;
  execFileSync("xdotool", ["windowfocus", "--sync", chooser]);
  await pause(500);
  execFileSync("xdotool", ["key", "ctrl+l"]);
  execFileSync("xdotool", ["type", "--delay", "20", path]);
  return answerDialog(title);
}
