import { useState, type FormEvent } from "react";
import { KeyRound, UserRound } from "lucide-react";
import { errorText } from "../../db/errors";
import { Button } from "../controls/Button";
import { Field } from "../controls/Field";
import { FormMessage } from "./FormMessage";
import { updateProfile } from "./profile";
import { PASSWORDS_DIFFER, secretQuestions } from "./questions";
import type { SessionAccount } from "./session";
import { NewPasswordFields } from "./NewPasswordFields";

export interface ProfileFormProps {
  account: SessionAccount;
  forced?: boolean;
  onUpdated: (account: SessionAccount) => void;
  onCancel?: () => void;
}

// Every save replaces the password and the answer: both are asked each time.
export function ProfileForm({ account, forced = false, onUpdated, onCancel }: ProfileFormProps) {
  const [fullName, setFullName] = useState(account.fullName);
  const [username, setUsername] = useState(account.username);
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [secretQuestion, setSecretQuestion] = useState(account.secretQuestion || secretQuestions[0]);
  const [secretAnswer, setSecretAnswer] = useState("");
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setMessage("");
    try {
      if (password !== confirmation) {
        setMessage(PASSWORDS_DIFFER);
        return;
      }
      onUpdated(await updateProfile(account, { fullName, username, password, secretQuestion, secretAnswer }));
    } catch (failure) {
      setMessage(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <>
      {forced && (
        <div className="auth-title">
          <UserRound />
          <div>
            <h1>Première utilisation</h1>
            <p>
              Vous devez remplacer les identifiants par défaut et définir la récupération hors ligne avant d’accéder à
              l’application.
            </p>
          </div>
        </div>
      )}
      <div className="profile-role">
        <span>Rôle</span>
        <b>{account.roleLabel}</b>
      </div>
      <form onSubmit={submit}>
        <div className="form-grid cols2">
          <Field label="Nom et prénom" required>
            <input type="text" value={fullName} required onChange={(event) => setFullName(event.target.value)} />
          </Field>
          <Field label="Nouveau nom d’utilisateur" required>
            <input
              type="text"
              value={username}
              required
              minLength={3}
              autoComplete="username"
              onChange={(event) => setUsername(event.target.value)}
            />
          </Field>
          <NewPasswordFields
            password={password}
            confirmation={confirmation}
            onPassword={setPassword}
            onConfirmation={setConfirmation}
          />
        </div>
        <Field label="Question secrète" required>
          <select value={secretQuestion} required onChange={(event) => setSecretQuestion(event.target.value)}>
            {secretQuestions.map((question) => (
              <option key={question} value={question}>
                {question}
              </option>
            ))}
          </select>
        </Field>
        <Field
          label="Réponse secrète"
          required
          hint="La casse et les accents ne seront pas pris en compte lors de la récupération."
        >
          <input type="text" value={secretAnswer} required onChange={(event) => setSecretAnswer(event.target.value)} />
        </Field>
        <FormMessage message={message} />
        <div className="modal-actions">
          {onCancel && (
            <Button variant="ghost" type="button" onClick={onCancel}>
              Annuler
            </Button>
          )}
          <Button icon={KeyRound} type="submit" disabled={busy}>
            {busy ? "Enregistrement…" : "Enregistrer le profil"}
          </Button>
        </div>
      </form>
    </>
  );
}
