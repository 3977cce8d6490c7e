// Closing the window while a big backup file is checked or written, in the
// real window: the process ends at once with status 0, with no sanitizer
// report (on the sanitizer build), and leaves no half file beside the chosen
// one.
import { execFileSync } from "node:child_process";
import { createWriteStream, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { once } from "node:events";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { accountOf, firstLogin, giveFirstPasswords } from "./pharmacy";
import { hostBinary, isolatedHome, Session } from "./webdriver";
import { answerDialog, findWindow, requestClose, visibleWindow } from "./x11";

// Sanitizer reports of this test's host go to a folder of its own; the
// options given to the suite, if any, still hold.
function withOwnReports(env: NodeJS.ProcessEnv, reports: string): NodeJS.ProcessEnv {
  const joined = (given: string | undefined, more: string) => (given ? `${given}:${more}` : more);
  return {
    ...env,
    ASAN_OPTIONS: joined(env.ASAN_OPTIONS, `log_path=${join(reports, "asan")}`),
    UBSAN_OPTIONS: joined(env.UBSAN_OPTIONS, `log_path=${join(reports, "ubsan")}`),
  };
}

// A manager signed in on a new PC, in a host whose exit status is recorded.
async function startManager(home: string, env: NodeJS.ProcessEnv): Promise<Session> {
  mkdirSync(join(home, "rapports"));
  const session = await Session.start(
    {
      ...withOwnReports(env, join(home, "rapports")),
      ZANVEK_HOST_BINARY: hostBinary,
      ZANVEK_EXIT_FILE: join(home, "exit-status"),
    },
    new URL("./record-exit.sh", import.meta.url).pathname,
  );
  await giveFirstPasswords(session);
  await firstLogin(session, accountOf("manager"));
  return session;
}

// Asks the save dialog for `path`, so that the host may use it.
async function choosePath(session: Session, path: string): Promise<void> {
  await session.execute(
    `window.__ZANVEK__.invoke("dialog|save", { title: "Emplacement", defaultPath: "", filters: [] }); return null;`,
  );
  expect(await answerDialog("Emplacement", path)).toBe(true);
}

// Starts `command` on `path`, closes the window as a person would and answers
// Cancel to the backup question while the command still runs; gives the time
// from that answer to the end of the process, with its status.
async function closeDuring(
  session: Session,
  home: string,
  command: string,
  path: string,
): Promise<{ status: string; ms: number }> {
  await session.execute(
    `window.__answer = undefined;
     window.__ZANVEK__.invoke(arguments[0], { path: arguments[1] })
       .then(() => (window.__answer = "résolu"), (error) => (window.__answer = String(error)));
     return null;`,
    [command, path],
  );
  requestClose(findWindow("ZANVEK OFFLINE"));
  const question = await eventually(() => visibleWindow("MESSAGE IMPORTANT"), (id) => id !== "");
  execFileSync("xdotool", ["windowfocus", "--sync", question]);
  await new Promise((wait) => setTimeout(wait, 500));
  expect(await session.execute<string | null>("return window.__answer ?? null;")).toBeNull();
  execFileSync("xdotool", ["key", "Escape"]);
  const answered = Date.now();
  const exitFile = join(home, "exit-status");
  const ended = await eventually(() => existsSync(exitFile), (found) => found, 30_000);
  const ms = Date.now() - answered;
  return { status: ended ? readFileSync(exitFile, "utf8").trim() : "still running", ms };
}

// A manager signed in on a new PC with a folder for the backups, in the
// hooks of the enclosing block; the home goes at the end, with its big files.
function managerWithBackupFolder(): { home: string; folder: string; session: () => Session } {
  const { home, env } = isolatedHome();
  const folder = join(home, "cle-usb");
  let session: Session | undefined;

  beforeAll(async () => {
    mkdirSync(folder);
    session = await startManager(home, env);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
    rmSync(home, { recursive: true, force: true });
  });

  const started = () => {
    if (!session) throw new Error("no session");
    return session;
  };
  return { home, folder, session: started };
}

describe("closing while a backup file is checked", () => {
  const { home, folder, session } = managerWithBackupFolder();
  const backupPath = join(folder, "grosse-sauvegarde.json");

  it("ends the process within a second, status 0, without a sanitizer report", async () => {
    await choosePath(session(), backupPath);
    // 700,000 expense lines of 600 characters: seconds of reading.
    const file = createWriteStream(backupPath);
    file.write('{\n  "app": "ZANVEK_OFFLINE",\n  "version": 7,\n  "created_at": "2025-03-01T08:15:30.123Z",\n');
    file.write('  "tables": {\n    "expenses": [');
    for (let id = 1; id <= 700_000; id++) {
      const label = `Dépense ${id} ${"x".repeat(600)}`;
      const row = { id, date: "2025-03-01", category: "Divers", label, amount: id, notes: null };
      if (!file.write(`${id === 1 ? "" : ","}\n      ${JSON.stringify(row)}`)) await once(file, "drain");
    }
    file.end("\n    ]\n  }\n}");
    await once(file, "finish");

    const { status, ms } = await closeDuring(session(), home, "backup|check", backupPath);
    expect(status).toBe("0");
    expect(ms).toBeLessThan(1_000);
    expect(readdirSync(join(home, "rapports"))).toEqual([]);
  });
});

describe("closing while a backup file is written", () => {
  const { home, folder, session } = managerWithBackupFolder();
  const backupPath = join(folder, "sauvegarde_pharmacie.json");

  it("ends the process within a second, status 0, and keeps the older backup whole with nothing beside it", async () => {
    // 800,000 expense lines of 600 characters: seconds of writing.
    await session().executeAsync(
      `return window.__ZANVEK__.invoke("execute_sqlite_transaction", { statements: [{ sql: args[0], params: [] }] });`,
      [
        `INSERT INTO expenses (date, category, label, amount)
         WITH RECURSIVE line(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM line WHERE n < 800000)
         SELECT '2025-03-01', 'Divers', 'Dépense ' || n || ' ' || hex(randomblob(300)), n FROM line`,
      ],
    );
    await choosePath(session(), backupPath);
    writeFileSync(backupPath, "sauvegarde précédente");

    const { status, ms } = await closeDuring(session(), home, "backup|write", backupPath);
    expect(status).toBe("0");
    expect(ms).toBeLessThan(1_000);
    expect(readdirSync(join(home, "rapports"))).toEqual([]);
    expect(readdirSync(folder)).toEqual(["sauvegarde_pharmacie.json"]);
    expect(readFileSync(backupPath, "utf8")).toBe("sauvegarde précédente");
  });
});
