// The real C++ host, without a window, for interface tests.
//
// `startTestHost()` starts `zanvek_test_host` (from `${ZANVEK_BUILD_DIR ?? "build"}/bin`
// under the repository root) on a fresh temporary data folder and installs
// `globalThis.__ZANVEK__`, so ui/platform.ts and everything built on it talk
// to the real permission check, services and commands, on a real SQLite file:
//
//   const host = await startTestHost();
//   const db = await loadSqlDatabase("sqlite:zanvek.db");   // from ui/platform.ts
//   host.scriptSave("/tmp/x/rapport.pdf");   // the next save dialog picks this path
//   host.scriptMessage(true);                // the next message box answers OK
//   await host.rawCall("sql|load", { db: "sqlite:zanvek.db" }, { origin: "https://ailleurs.example" });
//   expect(await host.close()).toBe(0);      // ends input; the host's exit status
//
// Unscripted dialogs answer Cancel (null for the save dialog, false for the
// message box). One host at a time: each start replaces `__ZANVEK__`.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import type { HostBridge } from "../platform";

export interface TestHostOptions {
  // The folder that stands in for the per-user folders; a fresh temporary one
  // (removed by `close`) when absent.
  dataDir?: string;
  // Further command-line arguments, e.g. ["--rates-base", "cnaps=https://127.0.0.1:4443"].
  extraArgs?: string[];
  // The user and group the host runs as; the test's own when absent.
  uid?: number;
  gid?: number;
}

export interface CallPlace {
  origin?: string;
  window?: string;
}

export interface TestHost {
  readonly dataDir: string;
  // The host's process, for benchmarks that read its memory.
  readonly pid: number | undefined;
  readonly bridge: HostBridge;
  scriptSave(path: string | null): void;
  scriptMessage(ok: boolean): void;
  scriptOpen(paths: string[]): void;
  // A call as a page of another origin or window would make it.
  rawCall(command: string, args?: Record<string, unknown>, place?: CallPlace): Promise<unknown>;
  // Ends the input and resolves with the exit status once the host has ended.
  close(): Promise<number>;
}

// Resolved from this file's own path: under happy-dom a `new URL(…, import.meta.url)`
// would be rewritten against the page address.
const repositoryRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

export function testHostBinary(): string {
  return resolve(repositoryRoot, process.env.ZANVEK_BUILD_DIR ?? "build", "bin", "zanvek_test_host");
}

interface Pending {
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

// The window's bridge carries byte arguments as bytes; these lines carry
// text only, so bytes go as base64, which the host's services also read.
function lineArguments(args: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(args).map(([key, value]) => [key, value instanceof Uint8Array ? Buffer.from(value).toString("base64") : value]),
  );
}

export async function startTestHost(options: TestHostOptions = {}): Promise<TestHost> {
  const ownFolder = options.dataDir === undefined;
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), "zanvek-host-"));
  const child = spawn(testHostBinary(), ["--data-dir", dataDir, ...(options.extraArgs ?? [])], {
    stdio: ["pipe", "pipe", "inherit"],
    uid: options.uid,
    gid: options.gid,
  });
  const pending = new Map<number, Pending>();
  let nextId = 1;
  let ended = false;

  const exited = new Promise<number>((done) => {
    const finish = (code: number) => {
      ended = true;
      for (const call of pending.values()) call.reject(`zanvek_test_host ended (status ${code}) before answering`);
      pending.clear();
      done(code);
    };
    child.on("exit", (code, signal) => finish(code ?? (signal ? 128 : 1)));
    child.on("error", (error) => {
      console.error(`zanvek_test_host: ${error.message}`);
      finish(127);
    });
  });

  createInterface({ input: child.stdout }).on("line", (line) => {
    const answer: unknown = JSON.parse(line);
    if (!isRecord(answer) || typeof answer.id !== "number") {
      console.error(`zanvek_test_host: ${line}`);
      return;
    }
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if ("error" in answer) call.reject(answer.error);
    else call.resolve(answer.result);
  });

  // After `force_exit_app` the host may be gone while a test still writes.
  child.stdin.on("error", () => undefined);
  const send = (message: Record<string, unknown>) => {
    if (child.stdin.writable) child.stdin.write(`${JSON.stringify(message)}\n`);
  };

  const call = (command: string, args: Record<string, unknown> = {}, place: CallPlace = {}): Promise<unknown> => {
    if (ended) return Promise.reject("zanvek_test_host has ended");
    const id = nextId++;
    return new Promise((resolveCall, rejectCall) => {
      pending.set(id, { resolve: resolveCall, reject: rejectCall });
      send({ id, command, arguments: lineArguments(args), ...place });
    });
  };

  const bridge: HostBridge = { invoke: (command, args) => call(command, args) };
  globalThis.__ZANVEK__ = bridge;

  return {
    dataDir,
    pid: child.pid,
    bridge,
    scriptSave: (path) => send({ script: "save", value: path }),
    scriptMessage: (ok) => send({ script: "message", value: ok }),
    scriptOpen: (paths) => send({ script: "open", value: paths }),
    rawCall: call,
    close: async () => {
      if (!ended) child.stdin.end();
      const code = await exited;
      if (globalThis.__ZANVEK__ === bridge) globalThis.__ZANVEK__ = undefined;
      if (ownFolder) rmSync(dataDir, { recursive: true, force: true });
      return code;
    },
  };
}
