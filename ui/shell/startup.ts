// Opening the database with the role accounts as its last step, and reading
// the settings map.
import { selectRows } from "../db/access";
import { openDatabase, setAccountSteps } from "../db/database";
import { firstRunPrompt, type FirstRunPasswordSource } from "./accounts/firstRun";
import { nameUnnamedAccounts, seedAccounts } from "./accounts/seeding";
import type { Notice } from "./notices";
import type { Settings } from "./pageContract";

export async function openInterfaceDatabase(askPasswords: FirstRunPasswordSource = firstRunPrompt.ask): Promise<void> {
  setAccountSteps({ nameAccounts: nameUnnamedAccounts, seedAccounts: (db) => seedAccounts(db, askPasswords) });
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

export const RESTARTED_NOTICE = "La fenêtre a été redémarrée après un incident. Veuillez vous reconnecter.";
export const RESTORED_NOTICE = "Restauration terminée avec succès.";

// The shell loads the interface again, marked "?restarted", when the page's
// process has died; a restore made before any login starts the interface
// again, marked "?restored", on the file it put in place. The login screen
// then says why it is back.
export function arrivalNotice(search: string): Notice | null {
  const marks = new URLSearchParams(search);
  if (marks.has("restarted")) return { message: RESTARTED_NOTICE, type: "error" };
  if (marks.has("restored")) return { message: RESTORED_NOTICE, type: "success" };
  return null;
}

// A start whose opening failed keeps its failure for the page's life: only a
// new one reads the restored file, or tries again. The window ignores
// location.reload(); a replace loads the page anew.
export function startAgainRestored(): void {
  window.location.replace(`${window.location.pathname}?restored`);
}

export function startAgain(): void {
  window.location.replace(window.location.pathname);
}
