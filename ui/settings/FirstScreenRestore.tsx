import { useState, type FormEvent } from "react";
import { Upload } from "lucide-react";
import { errorText } from "../db/errors";
import { restoreAccess, type RestoreAccess } from "../platform";
import { FormMessage } from "../shell/accounts/FormMessage";
import { endSession } from "../shell/accounts/login";
import { PasswordField } from "../shell/accounts/PasswordField";
import { messageWithWait, useRetryWait } from "../shell/accounts/retryWait";
import { UsernameField } from "../shell/accounts/UsernameField";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { pickBackupFile, restoreBeforeLogin } from "./restore";

export interface FirstScreenRestoreProps {
  // The database was replaced: the interface starts again on it.
  onRestored: () => void;
}

interface Asked {
  path: string;
  access: RestoreAccess;
}

// A try refused only for its wait has no reason of its own: the wait is told.
function failed(failure: unknown): string {
  const reason = errorText(failure);
  return reason === "" ? "" : `Restauration impossible : ${reason}`;
}

// "Restaurer une sauvegarde" where nobody can be logged in yet: the file
// picked, then what the host asks for it, then its question.
export function FirstScreenRestore({ onRestored }: FirstScreenRestoreProps) {
  const [asked, setAsked] = useState<Asked | null>(null);
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);

  const start = async () => {
    setMessage("");
    setBusy(true);
    try {
      const path = await pickBackupFile();
      if (path) setAsked({ path, access: await restoreAccess() });
    } catch (failure) {
      setMessage(failed(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <>
      <Button type="button" variant="secondary" icon={Upload} busy={busy} onClick={() => void start()}>
        Restaurer une sauvegarde
      </Button>
      <FormMessage message={message} />
      {asked && (
        <RestoreCredentialsDialog
          asked={asked}
          onClose={() => {
            setAsked(null);
            void endSession();
          }}
          onRestored={onRestored}
        />
      )}
    </>
  );
}

interface RestoreCredentialsDialogProps {
  asked: Asked;
  onClose: () => void;
  onRestored: () => void;
}

// A press on the backdrop keeps it: what was typed is a password.
function RestoreCredentialsDialog({ asked, onClose, onRestored }: RestoreCredentialsDialogProps) {
  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const retry = useRetryWait();
  const byLogin = asked.access === "login";

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setMessage("");
    try {
      if (await restoreBeforeLogin(asked.path, asked.access, { username, password })) onRestored();
      else onClose();
    } catch (failure) {
      setMessage(failed(failure));
      retry.follow(failure);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal open title="Restaurer une sauvegarde" onClose={onClose} className="auth-modal" keepOnBackdrop>
      <form onSubmit={submit}>
        <p className="restore-intro">
          {byLogin
            ? "La restauration est réservée au gérant : connectez-vous avec son compte."
            : "Les comptes de cette base sont illisibles : saisissez le mot de passe du gérant tel qu’il était dans la sauvegarde choisie."}
        </p>
        {byLogin && <UsernameField value={username} onChange={setUsername} />}
        <Field label={byLogin ? "Mot de passe" : "Mot de passe du gérant de la sauvegarde"} required>
          <PasswordField value={password} onChange={setPassword} autoComplete="current-password" />
        </Field>
        <FormMessage message={messageWithWait(message, retry.secondsLeft)} />
        <div className="modal-actions">
          <Button variant="ghost" type="button" onClick={onClose}>
            Annuler
          </Button>
          <Button icon={Upload} type="submit" disabled={busy || retry.secondsLeft > 0}>
            {busy ? "Restauration…" : "Restaurer"}
          </Button>
        </div>
      </form>
    </Modal>
  );
}
