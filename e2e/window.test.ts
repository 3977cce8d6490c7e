import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import {
  answerDialog,
  clickAt,
  findWindow,
  minimumSize,
  startScreen,
  windowGeometry,
  windowIconSize,
  windowSize,
} from "./x11";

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

describe("on a 1366 × 768 screen", () => {
  let screen: { display: string; stop: () => void } | undefined;
  let session: Session | undefined;
  let home = "";
  const outerDisplay = process.env.DISPLAY;

  beforeAll(async () => {
    screen = await startScreen(1366, 768);
    process.env.DISPLAY = screen.display;
    const isolated = isolatedHome();
    home = isolated.home;
    session = await startSignedIn(isolated.env, "manager");
  });

  afterAll(async () => {
    await session?.close();
    process.env.DISPLAY = outerDisplay;
    screen?.stop();
  });

  it("opens the window within the screen, and the checkout takes a real click there without resizing", async () => {
    if (!session) throw new Error("no session");
    const id = findWindow("ZANVEK OFFLINE");
    const window = windowGeometry(id);
    expect(window).toMatchObject({ width: 1366, height: 768 });
    expect(window.x).toBeGreaterThanOrEqual(0);
    expect(window.y).toBeGreaterThanOrEqual(0);
    expect(minimumSize(id)).toEqual({ width: 1050, height: 700 });

    await session.click(await session.button("Vente flash"));
    await session.typeOver(await session.find(".product-picker .search input"), "Amoxicilline 500 mg");
    await session.clickSeen(
      await session.waitForXPath('//div[contains(@class, "product-tile")][b = "Amoxicilline 500 mg"]//button[span = "+ Boîte"]'),
    );
    await session.waitFor(".cart-item");
    await session.execute("window.scrollTo(0, document.body.scrollHeight); return null;");
    await session.saveScreenshot("sales-1366x768.png");
    const view = await session.execute<{ x: number; y: number; bottom: number; height: number; wide: boolean }>(`
      const box = document.querySelector(".checkout-btn").getBoundingClientRect();
      return {
        x: box.left + box.width / 2,
        y: box.top + box.height / 2,
        bottom: box.bottom,
        height: window.innerHeight,
        wide: document.documentElement.scrollWidth > window.innerWidth,
      };`);
    expect(view.height).toBeLessThanOrEqual(768);
    expect(view.bottom).toBeLessThanOrEqual(view.height);
    expect(view.wide).toBe(false);

    clickAt(window.x + view.x, window.y + view.y);
    expect(await answerDialog("MESSAGE IMPORTANT - Enregistrer le PDF", join(home, "recu.pdf"))).toBe(true);
    expect(query(databaseIn(home), "SELECT count(*) FROM sales")).toBe("1");
  });
});
