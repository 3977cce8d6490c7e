// Helpers for the data tests: a fresh page life of the layer, a record of
// what reaches the host, and a dump of a whole database.
import { vi } from "vitest";
import type { SqlDatabase, SqlRow } from "../../platform";
import type { TestHost } from "../../testing/host";

// The layer as a newly loaded page has it: no opening, an idle queue.
export async function freshLayer() {
  vi.resetModules();
  const database = await import("../database");
  const access = await import("../access");
  const integrity = await import("../integrity");
  return { ...database, ...access, ...integrity };
}

export interface HostCall {
  command: string;
  args: Record<string, unknown>;
}

// Puts a recording bridge in front of the host's.
export function recordCalls(host: TestHost): HostCall[] {
  const calls: HostCall[] = [];
  globalThis.__ZANVEK__ = {
    invoke: (command, args = {}) => {
      calls.push({ command, args });
      return host.bridge.invoke(command, args);
    },
  };
  return calls;
}

export type Dump = Record<string, SqlRow[]>;

// The schema and every row of every table, in storage order.
export async function dumpDatabase(db: Pick<SqlDatabase, "select">): Promise<Dump> {
  const schema = await db.select("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
  const dump: Dump = { sqlite_master: schema };
  for (const entry of schema) {
    if (entry.type === "table") dump[String(entry.name)] = await db.select(`SELECT * FROM ${entry.name} ORDER BY rowid`);
  }
  return dump;
}
