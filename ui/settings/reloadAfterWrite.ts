// After a stored write the shell reads the settings again; the write stands
// even when that read fails, so the failure is told on its own.
import { errorText } from "../db/errors";

export async function reloadAfterWrite(
  reload: (() => Promise<void>) | undefined,
  notify: (message: string, type?: string) => void,
): Promise<void> {
  if (!reload) return;
  await reload().catch((error: unknown) => notify(`Rechargement des paramètres impossible : ${errorText(error)}`, "error"));
}
