import { useEffect, useState, type FormEvent } from "react";
import { KeyRound, Lock } from "lucide-react";
import { errorText } from "../../db/errors";
import { Button } from "../controls/Button";
import { Field } from "../controls/Field";
import { AuthBrand } from "./AuthBrand";
import { FormMessage } from "./FormMessage";
import { endSession, loginAccount } from "./login";
import { PasswordField } from "./PasswordField";
import { defaultAccountHints } from "./questions";
import { RecoveryDialog } from "./RecoveryDialog";
import { UsernameField } from "./UsernameField";
import { messageWithWait, useRetryWait } from "./retryWait";
import type { SessionAccount } from "./session";

export interface LoginScreenProps {
  pharmacyName?: string;
  onAuthenticated: (account: SessionAccount) => void;
}

export function LoginScreen({ pharmacyName, onAuthenticated }: LoginScreenProps) {
  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const [recoveryOpen, setRecoveryOpen] = useState(false);
  const retry = useRetryWait();

  // The login screen means nobody is logged in: at start, after a logout, after
  // a reload of the page or a restore that replaced the accounts.
  useEffect(() => {
    void endSession();
  }, []);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setMessage("");
    try {
      onAuthenticated(await loginAccount(username, password));
    } catch (failure) {
      setMessage(errorText(failure));
      retry.follow(failure);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="auth-shell">
      <div className="auth-card">
        <AuthBrand pharmacyName={pharmacyName} />
        <div className="auth-title">
          <Lock />
          <div>
            <h1>Connexion</h1>
            <p>Accédez aux modules autorisés pour votre rôle.</p>
          </div>
        </div>
        <form onSubmit={submit}>
          <UsernameField value={username} onChange={setUsername} />
          <Field label="Mot de passe" required>
            <PasswordField value={password} onChange={setPassword} autoComplete="current-password" />
          </Field>
          <FormMessage message={messageWithWait(message, retry.secondsLeft)} />
          <Button icon={KeyRound} type="submit" className="auth-submit" disabled={busy || retry.secondsLeft > 0}>
            {busy ? "Vérification…" : "Se connecter"}
          </Button>
          <button type="button" className="forgot-link" onClick={() => setRecoveryOpen(true)}>
            Mot de passe oublié ? Récupération hors ligne
          </button>
        </form>
        <div className="default-accounts">
          <b>Comptes par défaut — première connexion</b>
          {defaultAccountHints.map((hint) => (
            <div key={hint.username}>
              <span>{hint.label}</span>
              <code>{hint.username}</code>
            </div>
          ))}
          <small>La modification du profil, du nom d’utilisateur, du mot de passe et de la question secrète sera obligatoire.</small>
        </div>
      </div>
      {recoveryOpen && (
        <RecoveryDialog
          onClose={() => setRecoveryOpen(false)}
          onDone={() => {
            setRecoveryOpen(false);
            setMessage("Mot de passe réinitialisé. Vous pouvez vous connecter.");
          }}
        />
      )}
    </div>
  );
}
