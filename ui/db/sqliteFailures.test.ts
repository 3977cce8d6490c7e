// Writes that SQLite refuses on the real host, a full disk and a lock held by
// another program: the person reads French and what to do, SQLite's own text
// only in brackets after it.
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost | undefined;
const cleanups: (() => void)[] = [];

afterEach(async () => {
  if (host) await host.close();
  host = undefined;
  for (const cleanup of cleanups.splice(0).reverse()) cleanup();
});

async function openedOn(dataDir: string) {
  host = await startTestHost({ dataDir });
  vi.resetModules();
  await (await import("./database")).openDatabase();
  const { writeOne } = await import("./access");
  const { errorText } = await import("./errors");
  return { writeOne, errorText };
}

// What the person reads, once the French sentence has been checked: outside
// the brackets, no word of SQLite's.
function outsideBrackets(text: string): string {
  return text.replace(/ \([^()]*\)$/, "");
}

const expense = "INSERT INTO expenses(date, category, label, amount) VALUES ('2026-03-01', 'Loyer', $1, 1000)";

describe("a write SQLite refuses", () => {
  it("on a full disk says the disk is full and what to do", async () => {
    const dataDir = mkdtempSync(join(tmpdir(), "zanvek-full-disk-"));
    cleanups.push(() => rmSync(dataDir, { recursive: true, force: true }));
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=2m", "tmpfs", dataDir]);
    cleanups.push(() => execFileSync("umount", [dataDir]));
    const { writeOne, errorText } = await openedOn(dataDir);
    mkdirSync(join(dataDir, "remplissage"));
    try {
      execFileSync("dd", ["if=/dev/zero", `of=${join(dataDir, "remplissage", "zero")}`, "bs=4k"], { stdio: "ignore" });
    } catch {
      // dd stops once the disk is full, as meant.
    }
    const failure = await writeOne(expense, ["x".repeat(200_000)]).catch((error: unknown) => error);
    const text = errorText(failure);
    expect(outsideBrackets(text)).toBe(
      "Disque plein : l’opération n’a pas pu être enregistrée. Libérez de la place sur le disque de l’ordinateur, puis réessayez.",
    );
  }, 60_000);

  it("while another program holds the database says so and what to do", async () => {
    const dataDir = mkdtempSync(join(tmpdir(), "zanvek-locked-"));
    cleanups.push(() => rmSync(dataDir, { recursive: true, force: true }));
    const { writeOne, errorText } = await openedOn(dataDir);
    const holder = spawn("sqlite3", [join(dataDir, "zanvek.db")], { stdio: ["pipe", "ignore", "ignore"] });
    cleanups.push(() => holder.kill());
    holder.stdin.write("BEGIN IMMEDIATE;\n");
    // Time for the holder to take the lock.
    await new Promise((held) => setTimeout(held, 500));
    const failure = await writeOne(expense, ["Loyer de mars"]).catch((error: unknown) => error);
    expect(outsideBrackets(errorText(failure))).toBe(
      "Base de données occupée par un autre programme : fermez le programme qui utilise le fichier zanvek.db, puis réessayez.",
    );
  }, 60_000);
});
