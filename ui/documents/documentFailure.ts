// A document that did not reach its file is told, with the host's reason
// ("dossier en lecture seule", "disque plein", …); a cancelled dialog is no
// failure and never comes here.
import { errorText } from "../db/errors";
import type { Notify } from "../shell/notices";

export function tellDocumentFailure(notify: Notify, error: unknown): void {
  notify(`PDF non enregistré : ${errorText(error)}`, "error");
}
