// Another connection holding the database's write lock for a while: a write
// of the page waits for it, so a second click surely comes while the first
// write runs.
import { execFileSync, spawn } from "node:child_process";

function isLocked(database: string): boolean {
  try {
    execFileSync("sqlite3", [database, "BEGIN IMMEDIATE; ROLLBACK;"], { stdio: "ignore" });
    return false;
  } catch {
    return true;
  }
}

// Resolves once the lock is held, with the promise of its release.
export async function holdWriteLock(database: string, seconds: number): Promise<{ released: Promise<void> }> {
  const sqlite = spawn("sqlite3", [database], { stdio: ["pipe", "ignore", "inherit"] });
  const released = new Promise<void>((done) => sqlite.on("exit", () => done()));
  sqlite.stdin.end(`BEGIN IMMEDIATE;\n.shell sleep ${seconds}\nCOMMIT;\n`);
  while (!isLocked(database)) await new Promise((wait) => setTimeout(wait, 20));
  return { released };
}
