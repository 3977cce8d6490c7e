// Login and password recovery by the secret answer. The host checks both:
// it hashes, counts wrong attempts per user name and keeps the session.
import { endHostSession, loginInHost, resetPasswordInHost, type HostAnswer, type HostRefusal } from "../../platform";
import { MIN_PASSWORD_LENGTH } from "./firstRun";
import { selectRows } from "../../db/access";
import { normalizeAnswer } from "./secrets";
import { textOf, toSessionAccount, type SessionAccount } from "./session";

export const PASSWORD_TOO_SHORT = "Le nouveau mot de passe doit contenir au moins 8 caractères.";

// A check the host refused; `waitSeconds` above zero when the next try must wait.
export class RefusedAttempt extends Error {
  readonly waitSeconds: number;

  constructor(message: string, waitSeconds: number) {
    super(message);
    this.waitSeconds = waitSeconds;
  }
}

function isRefusal(answer: object): answer is HostRefusal {
  return "refused" in answer;
}

// The answer of a check the host may refuse; a refusal throws as RefusedAttempt.
export function accepted<T extends object>(answer: HostAnswer<T>): T {
  if (isRefusal(answer)) throw new RefusedAttempt(answer.refused, answer.waitSeconds ?? 0);
  return answer;
}

// One message for an unknown name, an inactive account and a wrong password,
// and the same hashing time, so the answer tells nothing about which accounts exist.
export async function loginAccount(username: string | undefined, password: string | undefined): Promise<SessionAccount> {
  const { account } = accepted(await loginInHost((username ?? "").trim(), password ?? ""));
  return toSessionAccount(account);
}

// Whoever was logged in is no longer: the login screen is shown.
export function endSession(): Promise<void> {
  return endHostSession().catch(() => undefined);
}

export interface RecoveryQuestion {
  username: string;
  question: string;
}

export async function getRecoveryQuestion(username: string | undefined): Promise<RecoveryQuestion> {
  const [row] = await selectRows(
    "SELECT id,username,secret_question,secret_answer_hash FROM user_accounts WHERE username=$1 COLLATE NOCASE AND active=1 LIMIT 1",
    [(username ?? "").trim()],
  );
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
  accepted(await resetPasswordInHost((username ?? "").trim(), normalizeAnswer(answer), password));
  return true;
}
