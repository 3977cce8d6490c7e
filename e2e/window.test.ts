import { spawnSync } from "node:child_process";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import { findWindow, minimumSize, windowIconSize, windowSize } from "./x11";

describe("the application window", () => {
  let session: Session;

  beforeAll(async () => {
    session = await Session.start(isolatedHome().env);
  });

  afterAll(async () => {
    await session?.close();
  });

  it("shows the start page served from the executable on its own origin", async () => {
    expect(await session.url()).toBe("zanvek://localhost/index.html");
    expect(await session.title()).toBe("Zanvek");
    await session.waitFor("#root > *");
    const page = await session.execute<{ lang: string; theme: string | null; secure: boolean; bridge: boolean }>(
      `return {
        lang: document.documentElement.lang,
        theme: document.querySelector('meta[name="theme-color"]')?.getAttribute("content") ?? null,
        secure: window.isSecureContext && !!crypto.subtle,
        bridge: typeof window.__ZANVEK__?.invoke === "function",
      };`,
    );
    expect(page).toEqual({ lang: "fr", theme: "#263f35", secure: true, bridge: true });
  });

  it("opens the window main at 1440 × 900, no smaller than 1050 × 700, with its icon", () => {
    const id = findWindow("ZANVEK OFFLINE");
    expect(windowSize(id)).toEqual({ width: 1440, height: 900 });
    expect(minimumSize(id)).toEqual({ width: 1050, height: 700 });
    expect(windowIconSize(id)).toBe(32);
  });

  it("answers an unknown command with the not-found text and stays up", async () => {
    const outcome = await session.executeAsync<string>(
      `try { await window.__ZANVEK__.invoke("Force_exit_app", {}); return "resolved"; } catch (error) { return error; }`,
    );
    expect(outcome).toBe("Command Force_exit_app not found");
    expect(await session.title()).toBe("Zanvek");
  });

  it("answers malformed bridge messages with a clear refusal and stays up", async () => {
    const answers = await session.executeAsync<string[]>(`
      const post = (message) => window.webkit.messageHandlers.zanvek.postMessage(message)
        .then((text) => JSON.parse(text).error, (error) => "rejected: " + error);
      return [await post("pas du json"), await post(JSON.stringify({ args: {} })), await post(42)];`);
    expect(answers).toEqual([
      "message invalide : JSON illisible",
      "message invalide : champ « command » manquant",
      "message invalide : texte JSON attendu",
    ]);
    expect(await session.title()).toBe("Zanvek");
  });

  it("never navigates the window to another origin", async () => {
    await session.execute(`window.location.href = "https://example.com/"; return null;`);
    await new Promise((wait) => setTimeout(wait, 500));
    expect(await session.url()).toBe("zanvek://localhost/index.html");
  });
});

describe("start-up without a display", () => {
  it("ends with status 101 and says why on standard error", () => {
    const env = { ...isolatedHome().env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = spawnSync(hostBinary, [], { env, encoding: "utf8", timeout: 30_000 });
    expect(run.status).toBe(101);
    expect(run.stderr).toMatch(/^erreur pendant l'exécution de ZANVEK: .+/);
  });
});
