// Reads go straight to the SQL service; every write goes through one queue
// into the host's transaction command, so the interface never has two write
// transactions under way at once.

import { invokeCommand, isInApp, type SqlRow } from "../platform";
import { openDatabase } from "./database";
import { writeFailure } from "./sqliteFailures";

export interface SqlStatement {
  sql: string;
  params: unknown[];
  minRowsAffected?: number;
}

export interface ExecResult {
  rowsAffected: number;
  lastInsertId: number;
}

export interface LastInsertIdRef {
  __lastInsertId: number;
}

// Completes when the task queued last completes, and never fails.
let writeQueueTail: Promise<unknown> = Promise.resolve();

export async function selectRows<T = SqlRow>(sql: string, params: unknown[] = []): Promise<T[]> {
  const db = await openDatabase();
  return db.select<T>(sql, params);
}

// Runs the task once every task queued before it has settled; its outcome
// reaches only its caller.
export function enqueueWrite<T>(task: () => Promise<T>): Promise<T> {
  const completion = writeQueueTail.then(task);
  writeQueueTail = completion.then(
    () => undefined,
    () => undefined,
  );
  return completion;
}

// For work that must fall between two write transactions, such as a backup.
export function runInWriteQueue<T>(task: () => Promise<T>): Promise<T> {
  return enqueueWrite(task);
}

// One list as one transaction; called only from inside the queue.
export async function executeTransaction(statements: readonly SqlStatement[]): Promise<ExecResult[]> {
  await openDatabase();
  if (!isInApp()) throw new Error("Les écritures SQLite ne sont disponibles que dans l’application installée.");
  try {
    return await invokeCommand<ExecResult[]>("execute_sqlite_transaction", { statements });
  } catch (failure) {
    // Whoever reads it is the person: SQLite's failure is told in French.
    throw writeFailure(failure, statements);
  }
}

export async function writeOne(sql: string, params: unknown[] = []): Promise<ExecResult> {
  const [result] = await enqueueWrite(() => executeTransaction([{ sql, params }]));
  return result;
}

export function writeBatch(statements: readonly SqlStatement[] | null | undefined): Promise<ExecResult[]> {
  if (!Array.isArray(statements) || statements.length === 0) return Promise.resolve([]);
  return enqueueWrite(() => executeTransaction(statements));
}

// Stands for the row id inserted by statement k of the same list.
export function lastInsertIdRef(k: number): LastInsertIdRef {
  return { __lastInsertId: k };
}
