// The generated pharmacy the benchmarks run on, the same rows for the same size
// and end day.
//
//   const db = await pharmacyDatabase({ medicines: 20_000, years: 3 });  // path of a zanvek.db
//   const { home, env } = pharmacyHome(db);  // per-user folders for Session.start(env)
//
// The database is made by the application's own start-up sequence on the real
// test host (tables, indexes, seeds and the three role accounts with the first
// passwords of e2e/pharmacy.ts, marked as already changed so a bench logs in
// straight away), then filled by bench/pharmacy_fill (C++, needs the build)
// with the medicines on three packaging levels and, per three years ending
// today, 100,000 sales of 3 lines, 5,000 supplies, 1,000 debts and 20
// employees' payslips (2,000 customers whatever the length). It is kept under
// the temporary folder per size and day; benches work on copies.
//
// From the command line (builds nothing; ZANVEK_BUILD_DIR is honoured):
//   bench/make_pharmacy.sh FOLDER [MEDICINES] [YEARS]   # writes FOLDER/zanvek.db
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { vi } from "vitest";
import { firstAccounts } from "../e2e/pharmacy";
import { isolatedHome } from "../e2e/webdriver";
import { localIsoDate } from "../ui/db/format";
import { startTestHost } from "../ui/testing/host";

export interface PharmacySize {
  medicines: number;
  years: number;
}

const appIdentifier = "mg.orvidel.zanvek";
const buildDir = resolve(process.env.ZANVEK_BUILD_DIR ?? "build");

// Opens a new database in `dataDir` as the window would at its first start.
async function openAsTheApplication(dataDir: string): Promise<void> {
  const host = await startTestHost({ dataDir });
  try {
    vi.resetModules();
    const { openInterfaceDatabase } = await import("../ui/shell/startup");
    const { FirstRunPasswords } = await import("../ui/shell/accounts/firstRun");
    const { writeOne } = await import("../ui/db/access");
    const firstPassword = (role: string) => firstAccounts.find((account) => account.role === role)?.first ?? "";
    await openInterfaceDatabase(
      async (accounts) => new FirstRunPasswords(accounts.map((account) => [account.role, firstPassword(account.role)])),
    );
    await writeOne("UPDATE user_accounts SET must_change_password = 0");
  } finally {
    await host.close();
  }
}

export async function makePharmacy(folder: string, size: PharmacySize, until = localIsoDate(new Date())): Promise<string> {
  mkdirSync(folder, { recursive: true });
  await openAsTheApplication(folder);
  const db = join(folder, "zanvek.db");
  const fill = join(buildDir, "bin", "pharmacy_fill");
  const out = execFileSync(fill, [db, String(size.medicines), String(size.years), until], { encoding: "utf8" });
  process.stdout.write(out);
  return db;
}

// Kept databases are made again when the schema changes.
function schemaDigest(): string {
  const hash = createHash("sha256");
  for (const file of ["ui/db/columns.ts", "ui/db/schema.ts", "ui/db/seeds.ts"]) hash.update(readFileSync(file));
  return hash.digest("hex").slice(0, 8);
}

// The kept database of that size, made on first use.
export async function pharmacyDatabase(size: PharmacySize): Promise<string> {
  const until = localIsoDate(new Date());
  const kept = join(tmpdir(), `zanvek-bench-pharmacy-${size.medicines}-${size.years}-${until}-${schemaDigest()}`);
  const db = join(kept, "zanvek.db");
  if (existsSync(db)) return db;
  const making = `${kept}.making`;
  rmSync(making, { recursive: true, force: true });
  await makePharmacy(making, size, until);
  rmSync(kept, { recursive: true, force: true });
  renameSync(making, kept);
  return db;
}

// Fresh per-user folders whose application data holds a copy of `db`.
export function pharmacyHome(db: string): ReturnType<typeof isolatedHome> {
  const home = isolatedHome();
  const dataDir = join(home.home, "data", appIdentifier);
  mkdirSync(dataDir, { recursive: true });
  copyFileSync(db, join(dataDir, "zanvek.db"));
  return home;
}
