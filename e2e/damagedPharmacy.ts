// A pharmacy made on the test host, then damaged on disk as a failing disk
// leaves it, for the end-to-end tests of a damaged file.
import { randomBytes } from "node:crypto";
import { execFileSync } from "node:child_process";
import { closeSync, mkdirSync, openSync, readFileSync, writeSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, expect, vi } from "vitest";
import type { Role } from "../ui/shell/accounts/roles";
import { damagePage } from "../ui/testing/damage";
import { startTestHost } from "../ui/testing/host";
import { accountOf, databaseIn, firstAccounts } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";

export const warningStart =
  "Base de données endommagée : des pages du fichier zanvek.db sont illisibles. Restaurez la dernière sauvegarde";

// A pharmacy made on the test host: each role's first account with its first
// password, one expense, and its backup (made then, by the manager) at
// `backup`; a second expense after it. Gives the root page of each name.
export async function pharmacy(home: string, backup: string, names: string[]): Promise<Record<string, number>> {
  const database = databaseIn(home);
  mkdirSync(dirname(database), { recursive: true });
  const host = await startTestHost({ dataDir: dirname(database) });
  // A page life of its own: the layer keeps its opening.
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../ui/shell/startup");
  const { FirstRunPasswords } = await import("../ui/shell/accounts/firstRun");
  const { writeBatch, selectRows } = await import("../ui/db/access");
  const { loginAccount, endSession } = await import("../ui/shell/accounts/login");
  const { exportBackup } = await import("../ui/settings/backup");
  await openInterfaceDatabase(async () => new FirstRunPasswords(firstAccounts.map(({ role, first }): [Role, string] => [role as Role, first])));
  const expense = (label: string) => ({
    sql: "INSERT INTO expenses (date,category,label,amount) VALUES ('2025-03-01','Loyer',$1,1)",
    params: [label],
  });
  await writeBatch([expense("Mars")]);
  await loginAccount("gerant", accountOf("manager").first);
  host.scriptSave(backup);
  expect(await exportBackup()).toBe(backup);
  await writeBatch([expense("Avril")]);
  await endSession();
  // The schema's own last page stands for it.
  const roots = await selectRows<{ name: string; rootpage: number }>(
    "SELECT name, rootpage FROM sqlite_master UNION ALL " +
      "SELECT name, max(pageno) FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf'",
  );
  expect(await host.close()).toBe(0);
  return Object.fromEntries(roots.filter((row) => names.includes(row.name)).map((row) => [row.name, row.rootpage]));
}

function overwrite(file: string, position: number, bytes: Buffer): void {
  const fd = openSync(file, "r+");
  try {
    writeSync(fd, bytes, 0, bytes.length, position);
  } finally {
    closeSync(fd);
  }
}

// Random bytes over part of a page, as a failing disk leaves them.
export function scribble(file: string, page: number, offset: number, length: number): void {
  overwrite(file, (page - 1) * 4096 + offset, randomBytes(length));
}

// The file's first bytes, which tell SQLite that it is one of its files, zeroed.
export function zeroMagic(file: string): void {
  overwrite(file, 0, Buffer.alloc(16));
}

// A real click on the element's centre, as the pointer gives it: it reaches
// whatever is drawn there.
export async function pointerClick(session: Session, element: ElementRef): Promise<void> {
  await session.execute("arguments[0].scrollIntoView({ block: 'center' }); return null;", [element]);
  await session.click(element);
}

export async function logIn(session: Session, username: string, password: string): Promise<void> {
  await session.typeOver(await session.field("Nom d’utilisateur"), username);
  await session.typeOver(await session.find(".password-field input"), password);
  await session.click(await session.button("Se connecter"));
}

export type Damage = (database: string, roots: Record<string, number>) => void;

// The page of `name` damaged as a cut write leaves it.
export const damagedPage =
  (name: string): Damage =>
  (database, roots) =>
    damagePage(database, roots[name]);

export interface DamagedWindow {
  readonly database: string;
  readonly backup: string;
  session(): Session;
}

// For the tests of a describe: the window started on a pharmacy (above)
// damaged by `damage`, which receives the root page of each of `names`.
export function damagedWindow(names: string[], damage: Damage): DamagedWindow {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const backup = join(home, "sauvegarde.json");
  let started: Session | undefined;
  beforeAll(async () => {
    damage(database, await pharmacy(home, backup, names));
    started = await Session.start(env);
  });
  afterAll(async () => {
    await started?.close().catch(() => undefined);
  });
  return {
    database,
    backup,
    session: () => {
      if (!started) throw new Error("the window has not started");
      return started;
    },
  };
}

// Every table of the database holds exactly the rows of the backup file, in
// its order.
export function expectBackupContent(database: string, backup: string): void {
  const file: { tables: Record<string, unknown[]> } = JSON.parse(readFileSync(backup, "utf8"));
  const { tables } = file;
  expect(Object.keys(tables).length).toBeGreaterThan(20);
  for (const [table, rows] of Object.entries(tables)) {
    const stored = execFileSync("sqlite3", ["-json", database, `SELECT * FROM "${table}" ORDER BY rowid`], { encoding: "utf8" }).trim();
    expect({ table, rows: stored === "" ? [] : JSON.parse(stored) }).toEqual({ table, rows });
  }
}
