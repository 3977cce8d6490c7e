import { Fragment, useState, type FormEvent } from "react";
import { KeyRound, ShieldQuestion } from "lucide-react";
import { errorText } from "../../db/errors";
import { Button } from "../controls/Button";
import { Field } from "../controls/Field";
import { Modal } from "../controls/Modal";
import { FormMessage } from "./FormMessage";
import { getRecoveryQuestion, resetPasswordByAnswer } from "./login";
import { PASSWORDS_DIFFER } from "./questions";
import { NewPasswordFields } from "./NewPasswordFields";
import { messageWithWait, useRetryWait } from "./retryWait";
import { UsernameField } from "./UsernameField";

export interface RecoveryDialogProps {
  onClose: () => void;
  onDone: () => void;
}

// Built from the modal classes rather than `Modal`: a press on the backdrop
// must not throw away what was typed.
export function RecoveryDialog({ onClose, onDone }: RecoveryDialogProps) {
  const [step, setStep] = useState<1 | 2>(1);
  const [username, setUsername] = useState("");
  const [question, setQuestion] = useState("");
  const [answer, setAnswer] = useState("");
  const [newPassword, setNewPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const retry = useRetryWait();

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setMessage("");
    try {
      if (step === 1) {
        const found = await getRecoveryQuestion(username);
        setUsername(found.username);
        setQuestion(found.question);
        setStep(2);
      } else if (newPassword !== confirmation) {
        setMessage(PASSWORDS_DIFFER);
      } else {
        await resetPasswordByAnswer({ username, answer, newPassword });
        onDone();
      }
    } catch (failure) {
      setMessage(errorText(failure));
      retry.follow(failure);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal open title="Récupération hors ligne" onClose={onClose} className="auth-modal" keepOnBackdrop>
      <form onSubmit={submit}>
        {/* Keyed by step, so the inputs of step 2 are new and its answer field takes the focus. */}
        {step === 1 ? (
          <Fragment key="username">
            <div className="recovery-intro">
              <ShieldQuestion />
              <span>
                La vérification utilise la question et la réponse secrètes conservées uniquement dans la base SQLite
                locale.
              </span>
            </div>
            <UsernameField value={username} onChange={setUsername} />
          </Fragment>
        ) : (
          <Fragment key="answer">
            <div className="secret-question">
              <small>Question secrète</small>
              <b>{question}</b>
            </div>
            <Field label="Réponse secrète" required>
              <input type="text" value={answer} required autoFocus onChange={(event) => setAnswer(event.target.value)} />
            </Field>
            <div className="form-grid cols2">
              <NewPasswordFields
                password={newPassword}
                confirmation={confirmation}
                onPassword={setNewPassword}
                onConfirmation={setConfirmation}
              />
            </div>
          </Fragment>
        )}
        <FormMessage message={messageWithWait(message, retry.secondsLeft)} />
        <div className="modal-actions">
          <Button variant="ghost" type="button" onClick={onClose}>
            Annuler
          </Button>
          <Button icon={KeyRound} type="submit" disabled={busy || retry.secondsLeft > 0}>
            {step === 1 ? "Afficher la question" : "Réinitialiser"}
          </Button>
        </div>
      </form>
    </Modal>
  );
}
