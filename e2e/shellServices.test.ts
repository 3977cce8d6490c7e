import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import { screenText } from "./screenText";
import { answerDialog, findWindow, requestClose, visibleWindow } from "./x11";


describe("the shell's services from the page", () => {
  const { home, env } = isolatedHome();
  const exitFile = join(home, "exit-status");
  const outside = join(home, "documents");
  let session: Session;

  beforeAll(async () => {
    mkdirSync(outside);
    session = await Session.start(
      { ...env, ZANVEK_HOST_BINARY: hostBinary, ZANVEK_EXIT_FILE: exitFile },
      new URL("./record-exit.sh", import.meta.url).pathname,
    );
    await session.waitFor("#root > *");
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  it("writes a whole file where the save dialog says, and nowhere else", async () => {
    const chosen = join(outside, "rapport.txt");
    await session.execute(`
      window.__saved = undefined;
      window.__ZANVEK__.invoke("dialog|save", { title: "Enregistrer le rapport", defaultPath: "", filters: [] })
        .then((path) => (window.__saved = { path }), (error) => (window.__saved = { error }));
      return null;`);
    expect(await answerDialog("Enregistrer le rapport", chosen)).toBe(true);
    const saved = await eventually(
      () => session.execute<{ path?: string; error?: string } | null>("return window.__saved ?? null;"),
      (value) => value !== null,
    );
    expect(saved).toEqual({ path: chosen });

    const written = await session.executeAsync<null>(
      `return window.__ZANVEK__.invoke("fs|write_file", { path: args[0], data: btoa("Bonjour") });`,
      [chosen],
    );
    expect(written).toBeNull();
    expect(readFileSync(chosen, "utf8")).toBe("Bonjour");

    const elsewhere = join(outside, "autre.txt");
    const refusal = await session.executeAsync<string>(
      `try { await window.__ZANVEK__.invoke("fs|write_file", { path: args[0], data: btoa("x") }); return "written"; }
       catch (error) { return error; }`,
      [elsewhere],
    );
    expect(refusal).toBe(`forbidden path: ${elsewhere}`);
    expect(existsSync(elsewhere)).toBe(false);
  });

  it("hands the close button to the page instead of closing", async () => {
    await session.executeAsync(`
      window.__closeRequests = 0;
      window.__ZANVEK__.on("close-requested", () => { window.__closeRequests += 1; });
      await window.__ZANVEK__.invoke("event|listen", { event: "close-requested", target: "main" });
      return null;`);
    const id = findWindow("ZANVEK OFFLINE");
    requestClose(id);
    const requests = await eventually(
      () => session.execute<number>("return window.__closeRequests;"),
      (count) => count > 0,
    );
    expect(requests).toBe(1);
    expect(findWindow("ZANVEK OFFLINE")).toBe(id);
  });

  it("ends the process with status 0 on force_exit_app", async () => {
    // The page may not live to see the answer: the process ends right after it.
    await session.execute(
      `setTimeout(() => window.__ZANVEK__.invoke("force_exit_app", { ignored: true }), 200); return null;`,
    );
    const status = await eventually(
      async () => (existsSync(exitFile) ? readFileSync(exitFile, "utf8").trim() : ""),
      (text) => text !== "",
    );
    expect(status).toBe("0");
  });
});

describe("closing once the listening page is gone", () => {
  const { home, env } = isolatedHome();
  const exitFile = join(home, "exit-status");
  let session: Session;

  beforeAll(async () => {
    session = await Session.start(
      { ...env, ZANVEK_HOST_BINARY: hostBinary, ZANVEK_EXIT_FILE: exitFile },
      new URL("./record-exit.sh", import.meta.url).pathname,
    );
    await session.waitFor("#root > *");
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
  });

  it("closes through the page come back after its process ended", async () => {
    // The interface listens to the close request from its first screen on.
    const id = findWindow("ZANVEK OFFLINE");
    const host = execFileSync("xdotool", ["getwindowpid", id], { encoding: "utf8" }).trim();
    const webProcess = execFileSync("pgrep", ["-P", host, "-f", "/WebKitWebProcess "], { encoding: "utf8" }).trim();
    expect(webProcess).toMatch(/^\d+$/);
    process.kill(Number(webProcess), "SIGKILL");
    // WebKit ends the driver's session with the page; the screen tells when it
    // is back at its first-start form.
    expect(await eventually(screenText, (text) => text.includes("Mise en service"), 60_000)).toContain("Mise en service");

    // The page that came back asks its backup question; Cancel closes.
    requestClose(id);
    const status = await eventually(
      async () => {
        if (existsSync(exitFile)) return readFileSync(exitFile, "utf8").trim();
        const question = visibleWindow("MESSAGE IMPORTANT");
        if (question !== "") {
          execFileSync("xdotool", ["windowfocus", "--sync", question]);
          execFileSync("xdotool", ["key", "Escape"]);
        }
        return "";
      },
      (text) => text !== "",
    );
    expect(status).toBe("0");
  });
});
