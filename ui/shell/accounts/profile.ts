// The profile save: name, user name, password and recovery, all at once.
import { selectRows, writeBatch } from "../../db/access";
import { isRefusedAs } from "../../db/constraintRefusal";
import { MIN_PASSWORD_LENGTH } from "./firstRun";
import { PASSWORD_TOO_SHORT } from "./login";
import { hashSecret, newSalt, normalizeAnswer } from "./secrets";
import { toSessionAccount, type SessionAccount } from "./session";

export interface ProfileInput {
  fullName?: string;
  username?: string;
  password?: string;
  secretQuestion?: string;
  secretAnswer?: string;
}

const USERNAME_RULE = /^[A-Za-z0-9._-]{3,40}$/;

export async function updateProfile(
  account: Pick<SessionAccount, "id" | "role">,
  input: ProfileInput,
): Promise<SessionAccount> {
  const fullName = (input.fullName ?? "").trim();
  const username = (input.username ?? "").trim();
  const secretQuestion = (input.secretQuestion ?? "").trim();
  const secretAnswer = (input.secretAnswer ?? "").trim();
  const password = input.password ?? "";
  if (fullName === "" || username === "" || secretQuestion === "" || secretAnswer === "") {
    throw new Error("Tous les champs du profil et de récupération sont obligatoires.");
  }
  if (!USERNAME_RULE.test(username)) {
    throw new Error(
      "Le nom d’utilisateur doit contenir 3 à 40 lettres, chiffres, points, tirets ou caractères de soulignement.",
    );
  }
  if (password.length < MIN_PASSWORD_LENGTH) throw new Error(PASSWORD_TOO_SHORT);

  const passwordSalt = newSalt();
  const answerSalt = newSalt();
  const [passwordHash, answerHash] = await Promise.all([
    hashSecret(password, passwordSalt),
    hashSecret(normalizeAnswer(secretAnswer), answerSalt),
  ]);
  // Guarded by id and role: after a restore the id may belong to another
  // account, which must not receive this person's credentials.
  try {
    await writeBatch([
      {
        sql: "UPDATE user_accounts SET full_name=$1,username=$2,password_hash=$3,password_salt=$4,secret_question=$5,secret_answer_hash=$6,secret_answer_salt=$7,must_change_password=0,updated_at=CURRENT_TIMESTAMP WHERE id=$8 AND role=$9",
        params: [fullName, username, passwordHash, passwordSalt, secretQuestion, answerHash, answerSalt, account.id, account.role],
        minRowsAffected: 1,
      },
    ]);
  } catch (failure) {
    if (isRefusedAs(failure, "unique")) throw new Error("Ce nom d’utilisateur est déjà utilisé.");
    throw failure;
  }
  const [row] = await selectRows("SELECT * FROM user_accounts WHERE id=$1", [account.id]);
  if (!row) throw new Error("Ce compte n’existe plus. Reconnectez-vous.");
  return toSessionAccount(row);
}
