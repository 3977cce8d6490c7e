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
  let ended = false;
  const released = new Promise<void>((done) =>
    sqlite.on("exit", () => {
      ended = true;
      done();
    }),
  );
  // The probe below takes the lock for an instant too: the holder waits it out
  // rather than failing and leaving the probe to wait forever.
  sqlite.stdin.end(`.timeout 5000\nBEGIN IMMEDIATE;\n.shell sleep ${seconds}\nCOMMIT;\n`);
  while (!isLocked(database)) {
    if (ended) throw new Error("sqlite3 ended without holding the write lock");
    await new Promise((wait) => setTimeout(wait, 20));
  }
  return { released };
}
