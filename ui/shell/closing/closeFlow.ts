// What happens when the user closes the window: hold the close back, offer
// the backup, then end the program. Everything it touches comes in through
// `CloseFlowDeps`, so each path can be driven on its own.
import type { CloseRequestEvent, MessageKind } from "../../platform";

export const QUESTION_TITLE = "MESSAGE IMPORTANT";
export const ASK_BACKUP =
  "Sauvegarde des modifications avant fermeture.\n\nVoulez-vous choisir un emplacement et créer le fichier JSON de sauvegarde ?";
export const ASK_CLOSE_WITHOUT_BACKUP =
  "La sauvegarde a été annulée. Voulez-vous fermer l'application sans créer de fichier de sauvegarde ?";
export const CLOSE_CANCELLED = "Fermeture annulée : l'application reste ouverte.";
export const STAYS_OPEN_TO_RETRY = "L'application reste ouverte afin que vous puissiez réessayer.";

export function askAfterFailure(message: string): string {
  return `Sauvegarde impossible : ${message}.\n\nVoulez-vous tout de même fermer l'application sans sauvegarde ?`;
}

// A shell error arrives as plain text and is shown as it is.
export function failureMessage(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

export interface CloseFlowDeps {
  // The native message box with OK and Cancel: true only for OK.
  ask(message: string, kind: MessageKind): Promise<boolean>;
  // The path written, null when the save dialog was cancelled.
  exportBackup(): Promise<string | null>;
  // Resolves once every write queued so far has settled.
  waitForWrites(): Promise<void>;
  forceExit(): Promise<void>;
  destroyWindow(): Promise<void>;
  notify(message: string, type: "error"): void;
  logError(message: string, failure: unknown): void;
}

export interface CloseFlow {
  handleCloseRequest(event: CloseRequestEvent): Promise<void>;
  exitApplication(): Promise<void>;
}

type Outcome = "exit" | "stay";

export function createCloseFlow(deps: CloseFlowDeps): CloseFlow {
  let exiting = false;
  let asking = false;

  async function exitApplication(): Promise<void> {
    exiting = true;
    try {
      // A write still in the queue would be lost with the process.
      await deps.waitForWrites();
      await deps.forceExit();
      return;
    } catch (failure) {
      deps.logError("Fermeture native impossible, utilisation du repli fenêtre", failure);
    }
    try {
      await deps.destroyWindow();
    } catch (failure) {
      exiting = false;
      deps.notify(`Fermeture impossible : ${failureMessage(failure)}`, "error");
    }
  }

  async function offerBackup(): Promise<Outcome> {
    if (!(await deps.ask(ASK_BACKUP, "warning"))) return "exit";
    if ((await deps.exportBackup()) !== null) return "exit";
    if (await deps.ask(ASK_CLOSE_WITHOUT_BACKUP, "warning")) return "exit";
    deps.notify(CLOSE_CANCELLED, "error");
    return "stay";
  }

  async function offerClosingAfter(failure: unknown): Promise<Outcome> {
    if (await deps.ask(askAfterFailure(failureMessage(failure)), "error")) return "exit";
    deps.notify(STAYS_OPEN_TO_RETRY, "error");
    return "stay";
  }

  async function questions(): Promise<void> {
    let outcome: Outcome;
    try {
      outcome = await offerBackup();
    } catch (failure) {
      outcome = await offerClosingAfter(failure);
    }
    if (outcome === "exit") await exitApplication();
  }

  return {
    async handleCloseRequest(event) {
      if (exiting) return;
      event.preventDefault();
      if (asking) return;
      asking = true;
      try {
        await questions();
      } catch (failure) {
        deps.logError("Fermeture : aucune question n’a pu être posée", failure);
      } finally {
        asking = false;
      }
    },
    exitApplication,
  };
}
