// Every role without an account gets its seeded account at each opening.
import type { DatabaseHandle } from "../../db/handle";
import type { FirstRunAccount, FirstRunPasswordSource } from "./firstRun";
import { defaultAccounts, roleLabels } from "./roles";
import { hashSecret, newSalt } from "./secrets";

// A seeded name already held by another account (renamed, or restored from a
// backup) would refuse the insert at every start; the next free "<name>2",
// "<name>3"… takes its place.
async function freeUsername(db: DatabaseHandle, seeded: string): Promise<string> {
  for (let suffix = 1; ; suffix += 1) {
    const candidate = suffix === 1 ? seeded : `${seeded}${suffix}`;
    const taken = await db.select("SELECT id FROM user_accounts WHERE username=$1 COLLATE NOCASE LIMIT 1", [candidate]);
    if (taken.length === 0) return candidate;
  }
}

// An accounts table older than the user names gains the column empty in every
// row, and the unique index over the names would refuse every start. Each
// account without a name gets its role's seeded name, or the next free one,
// before that index is made; it keeps it at later starts.
export async function nameUnnamedAccounts(db: DatabaseHandle): Promise<void> {
  const unnamed = await db.select<{ id: number; role: string }>(
    "SELECT id,role FROM user_accounts WHERE username IS NULL OR username='' ORDER BY id",
  );
  for (const { id, role } of unnamed) {
    const seeded = defaultAccounts.find((entry) => entry.role === role)?.username ?? "compte";
    await db.execute("UPDATE user_accounts SET username=$1 WHERE id=$2", [await freeUsername(db, seeded), id]);
  }
}

// The roles held are read once: at an ordinary start every role has its
// account and nothing else is read.
export async function accountsToSeed(db: DatabaseHandle): Promise<FirstRunAccount[]> {
  const held = new Set((await db.select<{ role: string }>("SELECT role FROM user_accounts")).map((row) => row.role));
  const missing: FirstRunAccount[] = [];
  for (const entry of defaultAccounts) {
    if (held.has(entry.role)) continue;
    missing.push({
      role: entry.role,
      roleLabel: roleLabels[entry.role],
      fullName: entry.fullName,
      username: await freeUsername(db, entry.username),
    });
  }
  return missing;
}

export async function seedAccounts(db: DatabaseHandle, askPasswords: FirstRunPasswordSource): Promise<void> {
  const missing = await accountsToSeed(db);
  if (missing.length === 0) return;
  const passwords = await askPasswords(missing);
  try {
    for (const account of missing) {
      const salt = newSalt();
      const hash = await hashSecret(passwords.firstRunPassword(account.role), salt);
      await db.execute(
        "INSERT INTO user_accounts (role,full_name,username,password_hash,password_salt,must_change_password) VALUES ($1,$2,$3,$4,$5,1)",
        [account.role, account.fullName, account.username, hash, salt],
      );
    }
  } finally {
    passwords.forget();
  }
}
