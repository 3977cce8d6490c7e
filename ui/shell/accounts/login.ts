// Login and password recovery by the secret answer.
import { selectRows, writeOne } from "../../db/access";
import { createAnswerThrottle } from "./answerThrottle";
import { MIN_PASSWORD_LENGTH } from "./firstRun";
import { newSalt, hashSecret, normalizeAnswer, secretMatches } from "./secrets";
import { textOf, toSessionAccount, type SessionAccount } from "./session";

const LOGIN_FAILED = "Nom d’utilisateur ou mot de passe incorrect.";
export const PASSWORD_TOO_SHORT = "Le nouveau mot de passe doit contenir au moins 8 caractères.";

const recoveryThrottle = createAnswerThrottle();

function activeAccountByName(columns: string, username: string | undefined) {
  return selectRows(`SELECT ${columns} FROM user_accounts WHERE username=$1 COLLATE NOCASE AND active=1 LIMIT 1`, [
    (username ?? "").trim(),
  ]);
}

// One message for an unknown name, an inactive account and a wrong password,
// so the answer tells nothing about which accounts exist.
export async function loginAccount(username: string | undefined, password: string | undefined): Promise<SessionAccount> {
  const [row] = await activeAccountByName("*", username);
  if (!row) throw new Error(LOGIN_FAILED);
  const right = await secretMatches(password ?? "", textOf(row, "password_salt"), textOf(row, "password_hash"));
  if (!right) throw new Error(LOGIN_FAILED);
  return toSessionAccount(row);
}

export interface RecoveryQuestion {
  username: string;
  question: string;
}

export async function getRecoveryQuestion(username: string | undefined): Promise<RecoveryQuestion> {
  const [row] = await activeAccountByName("id,username,secret_question,secret_answer_hash", username);
  if (!row) throw new Error("Aucun compte ne correspond à ce nom d’utilisateur.");
  const question = textOf(row, "secret_question");
  if (question === "" || textOf(row, "secret_answer_hash") === "") {
    throw new Error(
      "Ce compte utilise encore ses identifiants par défaut. Connectez-vous avec ceux-ci pour configurer la récupération.",
    );
  }
  return { username: textOf(row, "username"), question };
}

export interface PasswordReset {
  username?: string;
  answer?: string;
  newPassword?: string;
}

export async function resetPasswordByAnswer({ username, answer, newPassword }: PasswordReset): Promise<true> {
  const password = newPassword ?? "";
  if (password.length < MIN_PASSWORD_LENGTH) throw new Error(PASSWORD_TOO_SHORT);
  const [row] = await activeAccountByName("*", username);
  if (!row || textOf(row, "secret_answer_hash") === "") throw new Error("Récupération impossible pour ce compte.");
  const right = await recoveryThrottle.attempt(textOf(row, "id"), () =>
    secretMatches(normalizeAnswer(answer), textOf(row, "secret_answer_salt"), textOf(row, "secret_answer_hash")),
  );
  if (!right) throw new Error("La réponse secrète est incorrecte.");
  const salt = newSalt();
  const hash = await hashSecret(password, salt);
  await writeOne(
    "UPDATE user_accounts SET password_hash=$1,password_salt=$2,must_change_password=0,updated_at=CURRENT_TIMESTAMP WHERE id=$3",
    [hash, salt, row.id],
  );
  return true;
}
