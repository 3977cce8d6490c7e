// Opening the database with the role accounts as its last step, and reading
// the settings map.
import { selectRows } from "../db/access";
import { openDatabase, setAccountSeeding } from "../db/database";
import { firstRunPrompt, type FirstRunPasswordSource } from "./accounts/firstRun";
import { seedAccounts } from "./accounts/seeding";
import type { Notice } from "./notices";
import type { Settings } from "./pageContract";

export async function openInterfaceDatabase(askPasswords: FirstRunPasswordSource = firstRunPrompt.ask): Promise<void> {
  setAccountSeeding((db) => seedAccounts(db, askPasswords));
  await openDatabase();
}

export async function readSettings(): Promise<Settings> {
  const rows = await selectRows("SELECT key,value FROM settings");
  return Object.fromEntries(rows.map((row) => [String(row.key), String(row.value ?? "")]));
}

let opening: Promise<Settings> | undefined;

// The opening followed by the first read of the settings, once per page: the
// frame and the wait before its first screen share it.
export function openingSettings(): Promise<Settings> {
  opening ??= openInterfaceDatabase().then(readSettings);
  return opening;
}

// The settings when the opening and their read end within `graceMs`; else
// undefined, and the frame shows its loading screen (or the failure) itself.
// A quick start then draws the login at once: the loading screen's frame,
// drawn between the opening's replies, delayed it by a tenth of a second.
export function settingsWithin(graceMs: number): Promise<Settings | undefined> {
  const opened = openingSettings().catch(() => undefined);
  const late = new Promise<undefined>((done) => setTimeout(() => done(undefined), graceMs));
  return Promise.race([opened, late]);
}

// An error object reads as its kind and message, a shell text as itself.
export function startFailureText(failure: unknown): string {
  return `Impossible d'ouvrir SQLite : ${String(failure)}`;
}

export const RESTARTED_NOTICE = "La fenêtre a été redémarrée après un incident. Veuillez vous reconnecter.";

// The shell loads the interface again, marked "?restarted", when the page's
// process has died: the login screen then says why it is back.
export function restartNotice(search: string): Notice | null {
  if (!new URLSearchParams(search).has("restarted")) return null;
  return { message: RESTARTED_NOTICE, type: "error" };
}
