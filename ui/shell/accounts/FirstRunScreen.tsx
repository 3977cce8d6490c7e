import { useState, type FormEvent } from "react";
import { KeyRound, ShieldCheck } from "lucide-react";
import { Button } from "../controls/Button";
import { AuthBrand } from "./AuthBrand";
import { MIN_PASSWORD_LENGTH, type FirstRunRequest } from "./firstRun";
import { FormMessage } from "./FormMessage";
import type { Role } from "./roles";
import { NewPasswordFields } from "./NewPasswordFields";

export interface FirstRunScreenProps {
  request: FirstRunRequest;
}

interface Typed {
  password: string;
  confirmation: string;
}

const empty: Typed = { password: "", confirmation: "" };

// The first password of each role still without an account. The passwords are
// never shown back and leave this screen only to be hashed.
export function FirstRunScreen({ request }: FirstRunScreenProps) {
  const [typed, setTyped] = useState<ReadonlyMap<Role, Typed>>(new Map());
  const [message, setMessage] = useState("");

  const valueOf = (role: Role) => typed.get(role) ?? empty;
  const change = (role: Role, part: keyof Typed, text: string) =>
    setTyped(new Map(typed).set(role, { ...valueOf(role), [part]: text }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const mismatch = request.accounts.find(
      ({ role }) => valueOf(role).password !== valueOf(role).confirmation,
    );
    if (mismatch) {
      setMessage(`Les deux mots de passe du compte « ${mismatch.roleLabel} » ne correspondent pas.`);
      return;
    }
    const short = request.accounts.find(({ role }) => valueOf(role).password.length < MIN_PASSWORD_LENGTH);
    if (short) {
      setMessage(`Le mot de passe du compte « ${short.roleLabel} » doit contenir au moins 8 caractères.`);
      return;
    }
    request.answer(request.accounts.map(({ role }): [Role, string] => [role, valueOf(role).password]));
    setTyped(new Map());
  };

  return (
    <div className="auth-shell">
      <div className="auth-card profile-card">
        <AuthBrand />
        <div className="auth-title">
          <ShieldCheck />
          <div>
            <h1>Mise en service</h1>
            <p>
              Choisissez le mot de passe de première connexion de chaque compte ci-dessous. Il sera remplacé par la
              personne concernée dès sa première connexion.
            </p>
          </div>
        </div>
        <form onSubmit={submit}>
          {request.accounts.map(({ role, roleLabel, username }) => (
            <div className="first-run-account" key={role}>
              <div className="profile-role">
                <span>{roleLabel}</span>
                <code>{username}</code>
              </div>
              <div className="form-grid cols2">
                <NewPasswordFields
                  label="Mot de passe"
                  password={valueOf(role).password}
                  confirmation={valueOf(role).confirmation}
                  onPassword={(text) => change(role, "password", text)}
                  onConfirmation={(text) => change(role, "confirmation", text)}
                />
              </div>
            </div>
          ))}
          <FormMessage message={message} />
          <Button icon={KeyRound} type="submit" className="auth-submit">
            Créer les comptes
          </Button>
        </form>
      </div>
    </div>
  );
}
