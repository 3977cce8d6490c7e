// The steps every end-to-end story starts with on a new PC: the first-start
// passwords, then each account's first login with its forced change.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { eventually } from "./eventually";
import { Session } from "./webdriver";

export interface FirstAccount {
  role: string;
  username: string;
  first: string;
  renamed: string;
  fullName: string;
}

export const firstAccounts: readonly FirstAccount[] = [
  { role: "manager", username: "gerant", first: "premier-gerant", renamed: "hery", fullName: "Hery Rabe" },
  { role: "stock", username: "stock", first: "premier-stock", renamed: "lova", fullName: "Lova Rakoto" },
  { role: "seller", username: "vendeur", first: "premier-vendeur", renamed: "mialy", fullName: "Mialy Randria" },
];

// Types each role's first password twice on the first-start screen; ends on the login screen.
export async function giveFirstPasswords(session: Session): Promise<void> {
  await session.waitForText("Mise en service", 30_000);
  const fields = await session.findAll('input[type="password"]');
  if (fields.length !== 2 * firstAccounts.length) throw new Error(`${fields.length} password fields`);
  for (const [index, account] of firstAccounts.entries()) {
    await session.type(fields[2 * index], account.first);
    await session.type(fields[2 * index + 1], account.first);
  }
  await session.click(await session.button("Créer les comptes"));
  await session.waitForText("Connexion", 30_000);
}

// Logs in with the first password, replaces the credentials and waits for the frame.
export async function firstLogin(session: Session, account: FirstAccount): Promise<void> {
  await session.waitForText("Connexion");
  await session.type(await session.field("Nom d’utilisateur"), account.username);
  await session.type(await session.find(".password-field input"), account.first);
  await session.click(await session.button("Se connecter"));

  await session.waitForText("Première utilisation");
  // The form starts from the seeded name and user name: type over them.
  for (const [label, value] of [
    ["Nom et prénom", account.fullName],
    ["Nouveau nom d’utilisateur", account.renamed],
  ]) {
    const field = await session.field(label);
    await session.execute("arguments[0].select(); return null;", [field]);
    await session.type(field, value);
  }
  await session.type(await session.field("Nouveau mot de passe"), `${account.renamed}-secret`);
  await session.type(await session.field("Confirmer le mot de passe"), `${account.renamed}-secret`);
  await session.type(await session.field("Réponse secrète"), "Fianarantsoa");
  await session.click(await session.button("Enregistrer le profil"));
  await session.waitFor("nav button.active");
}

export function accountOf(role: string): FirstAccount {
  const account = firstAccounts.find((candidate) => candidate.role === role);
  if (!account) throw new Error(`no ${role} account`);
  return account;
}

// A new PC under `env` brought to the frame of `role`'s first login.
export async function startSignedIn(env: NodeJS.ProcessEnv, role: string): Promise<Session> {
  const session = await Session.start(env);
  try {
    await giveFirstPasswords(session);
    await firstLogin(session, accountOf(role));
  } catch (error) {
    await session.close().catch(() => undefined);
    throw error;
  }
  return session;
}

// The pharmacy's database in an isolated home.
export function databaseIn(home: string): string {
  return join(home, "data", "mg.orvidel.zanvek", "zanvek.db");
}

// One statement run by the sqlite3 shell on `database`; what it prints, trimmed.
export function query(database: string, sql: string): string {
  return execFileSync("sqlite3", [database, sql], { encoding: "utf8" }).trim();
}

// What `sql` prints once it prints `expected`, or at the end of the wait.
export function settledQuery(database: string, sql: string, expected: string): Promise<string> {
  return eventually(
    () => query(database, sql),
    (value) => value === expected,
  );
}

// A sale format of each level of the sample medicines a new database holds:
// one cart line each, enough to make the cart's list scroll.
export const sampleFormats: readonly (readonly [string, string])[] = [
  ["Paracétamol 500 mg", "Comprimé"],
  ["Paracétamol 500 mg", "Plaquette"],
  ["Amoxicilline 500 mg", "Gélule"],
  ["Amoxicilline 500 mg", "Plaquette"],
  ["SRO sachet", "Sachet"],
  ["SRO sachet", "Carton"],
  ["Eau distillée 1 L", "ml"],
  ["Eau distillée 1 L", "Litre"],
];
