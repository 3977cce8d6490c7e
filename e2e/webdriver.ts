// A small W3C WebDriver client for WebKitWebDriver driving the real
// application window. It starts the driver on a free port; the driver starts
// the host with --automation, under per-test XDG folders.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

export const buildDir = resolve(process.env.ZANVEK_BUILD_DIR ?? "build");
export const hostBinary = join(buildDir, "bin", "zanvek_offline");
const artifactsDir = resolve("test-artifacts");
const elementKey = "element-6066-11e4-a52e-4f735466cecf";
// Longer than the counter wants a tile in view before it takes a click on
// it, and than the gap of a double click.
export const seenMs = 700;

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() => (typeof address === "object" && address ? done(address.port) : fail(new Error("no port"))));
    });
  });
}

// Per-user folders of one test run: the host resolves them from XDG variables.
export function isolatedHome(): { home: string; env: NodeJS.ProcessEnv } {
  const home = mkdtempSync(join(tmpdir(), "zanvek-e2e-"));
  return {
    home,
    env: {
      ...process.env,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
      XDG_STATE_HOME: join(home, "state"),
    },
  };
}

export interface ElementRef {
  [elementKey]: string;
}

export class Session {
  private constructor(
    private readonly base: string,
    private readonly driver: ChildProcess,
    readonly id: string,
  ) {}

  // `binary` stands in for the host when a test needs a wrapper around it.
  static async start(env: NodeJS.ProcessEnv, binary = hostBinary): Promise<Session> {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });
    const base = `http://127.0.0.1:${port}`;
    for (let attempt = 0; ; attempt++) {
      try {
        const status = await fetch(`${base}/status`);
        if (status.ok) break;
      } catch {
        if (attempt > 100) throw new Error("WebKitWebDriver did not start");
      }
      await new Promise((wait) => setTimeout(wait, 100));
    }
    const created = await fetch(`${base}/session`, {
      method: "POST",
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } },
        },
      }),
    });
    const answer = await created.json();
    if (!created.ok) {
      driver.kill();
      throw new Error(`session refused: ${JSON.stringify(answer)}`);
    }
    return new Session(base, driver, answer.value.sessionId);
  }

  private async command<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  title(): Promise<string> {
    return this.command("GET", "/title");
  }

  url(): Promise<string> {
    return this.command("GET", "/url");
  }

  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.command("POST", "/execute/sync", { script, args });
  }

  // Runs `script`'s body as an async function; its returned value comes back.
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    const wrapped = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${script} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`;
    return this.command<{ ok: boolean; value: T; error: string }>("POST", "/execute/async", {
      script: wrapped,
      args,
    }).then((outcome) => {
      if (!outcome.ok) throw new Error(outcome.error);
      return outcome.value;
    });
  }

  find(css: string): Promise<ElementRef> {
    return this.command("POST", "/element", { using: "css selector", value: css });
  }

  findAll(css: string): Promise<ElementRef[]> {
    return this.command("POST", "/elements", { using: "css selector", value: css });
  }

  findXPath(xpath: string): Promise<ElementRef> {
    return this.command("POST", "/element", { using: "xpath", value: xpath });
  }

  // The control inside the form field captioned `label` (the caption's own text).
  field(label: string, control = "input"): Promise<ElementRef> {
    return this.findXPath(`//label[span[starts-with(normalize-space(.), "${label}")]]//${control}`);
  }

  // The button whose text is `label`.
  button(label: string): Promise<ElementRef> {
    return this.findXPath(`//button[normalize-space(.)="${label}"]`);
  }

  async waitFor(css: string, timeoutMs = 15_000): Promise<ElementRef> {
    return this.waitUntil(() => this.find(css), timeoutMs);
  }

  async waitForXPath(xpath: string, timeoutMs = 15_000): Promise<ElementRef> {
    return this.waitUntil(() => this.findXPath(xpath), timeoutMs);
  }

  async waitForText(text: string, timeoutMs = 15_000): Promise<ElementRef> {
    return this.waitUntil(() => this.findXPath(`//*[normalize-space(text())="${text}"]`), timeoutMs);
  }

  private async waitUntil(probe: () => Promise<ElementRef>, timeoutMs: number): Promise<ElementRef> {
    const until = Date.now() + timeoutMs;
    for (;;) {
      try {
        return await probe();
      } catch (error) {
        if (Date.now() > until) throw error;
        await new Promise((wait) => setTimeout(wait, 100));
      }
    }
  }

  text(element: ElementRef): Promise<string> {
    return this.command("GET", `/element/${element[elementKey]}/text`);
  }

  click(element: ElementRef): Promise<void> {
    return this.command("POST", `/element/${element[elementKey]}/click`, {});
  }

  // A click as a person gives it: on what has been in view a moment, not on
  // a list still changing under the pointer (the counter takes no other).
  async clickSeen(element: ElementRef): Promise<void> {
    await new Promise((wait) => setTimeout(wait, seenMs));
    await this.click(element);
  }

  // Two real mouse clicks on the element's centre, `gapMs` apart, as a
  // hurried person gives them; the element is first brought into view, as
  // the pointer only reaches what is shown.
  async clickTwice(element: ElementRef, gapMs: number): Promise<void> {
    await this.execute("arguments[0].scrollIntoView({ block: 'center' }); return null;", [element]);
    const click = [
      { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 },
    ];
    await this.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", duration: 0, origin: element, x: 0, y: 0 }, ...click, { type: "pause", duration: gapMs }, ...click],
      },
    ]);
  }

  // Real input from several sources at once, tick by tick (WebDriver actions).
  async performActions(actions: unknown[]): Promise<void> {
    await this.command("POST", "/actions", { actions });
    await this.command("DELETE", "/actions");
  }

  type(element: ElementRef, text: string): Promise<void> {
    return this.command("POST", `/element/${element[elementKey]}/value`, { text });
  }

  // Picks the option of that value in a list, as the page's own change
  // handler sees a choice.
  async choose(select: ElementRef, value: string): Promise<void> {
    await this.execute(
      "const set = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set;" +
        "set.call(arguments[0], arguments[1]); arguments[0].dispatchEvent(new Event('change', { bubbles: true })); return null;",
      [select, value],
    );
  }

  // Replaces the field's text by typing, key by key.
  async typeOver(field: ElementRef, text: string): Promise<void> {
    await this.execute("arguments[0].focus(); arguments[0].select(); return null;", [field]);
    await this.type(field, text);
  }

  // Submits the form holding `element` (or the form itself) twice in one task.
  async submitTwiceInOneTask(element: ElementRef): Promise<void> {
    await this.execute("const form = arguments[0].closest('form'); form.requestSubmit(); form.requestSubmit(); return null;", [element]);
  }

  // Saves what the window shows as test-artifacts/<name>.
  async saveScreenshot(name: string): Promise<void> {
    const png: string = await this.command("GET", "/screenshot");
    mkdirSync(artifactsDir, { recursive: true });
    writeFileSync(join(artifactsDir, name), Buffer.from(png, "base64"));
  }

  // The driver ends its host when the session goes, unless the driver itself
  // is ended first: a host still there a while later is ended here, so that
  // no window outlives its test and meets the next one.
  async close(): Promise<void> {
    const hosts = childrenOf(this.driver.pid ?? 0);
    try {
      await fetch(`${this.base}/session/${this.id}`, { method: "DELETE" });
    } finally {
      this.driver.kill();
      await Promise.all(hosts.map((pid) => endWithin(pid, 10_000)));
    }
  }
}

function childrenOf(pid: number): number[] {
  try {
    return execFileSync("pgrep", ["-P", String(pid)], { encoding: "utf8" }).trim().split("\n").map(Number);
  } catch {
    return [];
  }
}

// Gone, or ended and not yet reaped.
function hasEnded(pid: number): boolean {
  try {
    return readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /s, "").startsWith("Z");
  } catch {
    return true;
  }
}

async function endWithin(pid: number, ms: number): Promise<void> {
  for (const until = Date.now() + ms; Date.now() < until; ) {
    if (hasEnded(pid)) return;
    await new Promise((wait) => setTimeout(wait, 100));
  }
  if (!hasEnded(pid)) process.kill(pid, "SIGKILL");
}
