// The interface's only way to the database: the first call opens
// "sqlite:zanvek.db" through the shell's SQL service and runs the whole
// start-up sequence; every later call gets that same outcome, success or
// failure, for as long as the page lives.

import { loadSqlDatabase } from "../platform";
import type { DatabaseHandle } from "./handle";
import { migrateColumns, roleIndex, setAsideRolelessAccounts } from "./migrations";
import { createIndexes, createTables, presentSchema, usernameIndex } from "./schema";
import { seedFirstRun, seedLegalSettings, seedPayrollDefaults } from "./seeds";

export type StartupStep = (db: DatabaseHandle) => Promise<void>;

export const databaseName = "sqlite:zanvek.db";

const pragmas = [
  "PRAGMA foreign_keys = ON",
  "PRAGMA journal_mode = WAL",
  "PRAGMA synchronous = FULL",
  "PRAGMA busy_timeout = 15000",
];

let dbOpenPromise: Promise<DatabaseHandle> | undefined;

// The accounts' steps belong to the web shell, which registers them before
// its first openDatabase: naming the accounts an older table left without a
// user name, before the unique index over the names; and, last, each role's
// first-run account.
export interface AccountSteps {
  nameAccounts: StartupStep;
  seedAccounts: StartupStep;
}

let accountSteps: AccountSteps | undefined;

export function setAccountSteps(steps: AccountSteps): void {
  accountSteps = steps;
}

// Every statement runs alone and commits by itself; each step writes only
// what is missing, so the sequence runs again at every start.
async function runStartup(): Promise<DatabaseHandle> {
  const db = await loadSqlDatabase(databaseName);
  for (const pragma of pragmas) await db.execute(pragma);
  let present = await presentSchema(db);
  // Once the unique index over the roles exists, every account has its role.
  if (!present.has(roleIndex) && (await setAsideRolelessAccounts(db))) present = await presentSchema(db);
  await createTables(db, present);
  await migrateColumns(db);
  // Once the unique index over the names exists, every account has one.
  if (accountSteps && !present.has(usernameIndex)) await accountSteps.nameAccounts(db);
  await createIndexes(db, present);
  await seedFirstRun(db);
  await seedPayrollDefaults(db);
  await seedLegalSettings(db);
  if (accountSteps) await accountSteps.seedAccounts(db);
  return db;
}

export function openDatabase(): Promise<DatabaseHandle> {
  dbOpenPromise ??= runStartup();
  return dbOpenPromise;
}
