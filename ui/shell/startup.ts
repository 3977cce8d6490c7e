// Opening the database with the role accounts as its last step, and reading
// the settings map.
import { selectRows } from "../db/access";
import { openDatabase, setAccountSeeding } from "../db/database";
import { firstRunPrompt, type FirstRunPasswordSource } from "./accounts/firstRun";
import { seedAccounts } from "./accounts/seeding";
import type { Settings } from "./pageContract";

export async function openInterfaceDatabase(askPasswords: FirstRunPasswordSource = firstRunPrompt.ask): Promise<void> {
  setAccountSeeding((db) => seedAccounts(db, askPasswords));
  await openDatabase();
}

export async function readSettings(): Promise<Settings> {
  const rows = await selectRows("SELECT key,value FROM settings");
  return Object.fromEntries(rows.map((row) => [String(row.key), String(row.value ?? "")]));
}

// An error object reads as its kind and message, a shell text as itself.
export function startFailureText(failure: unknown): string {
  return `Impossible d'ouvrir SQLite : ${String(failure)}`;
}
