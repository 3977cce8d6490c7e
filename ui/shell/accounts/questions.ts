// The secret questions offered by the profile form, the first being the default.
import { defaultAccounts, roleLabels } from "./roles";

export const secretQuestions: readonly string[] = Object.freeze([
  "Quel est le prénom de votre mère ?",
  "Dans quelle ville êtes-vous né(e) ?",
  "Quel était le nom de votre première école ?",
  "Quel est le nom de votre personne de confiance ?",
  "Quel mot personnel retiendrez-vous toujours ?",
]);

// The seeded user names shown on the login card; never a password.
export const defaultAccountHints: readonly { label: string; username: string }[] = Object.freeze(
  defaultAccounts.map((entry) => Object.freeze({ label: roleLabels[entry.role], username: entry.username })),
);

export const PASSWORDS_DIFFER = "Les deux mots de passe ne correspondent pas.";
