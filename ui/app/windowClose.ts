// The close flow wired to the real window, dialogs, backup and write queue.
import { runInWriteQueue } from "../db/access";
import { askOkCancel, destroyWindow, invokeCommand, onCloseRequested } from "../platform";
import { exportBackup } from "../settings/backup";
import type { Notify } from "../shell/notices";
import { installCloseHandling } from "../shell/closing/closeRegistration";
import { createCloseFlow, QUESTION_TITLE } from "../shell/closing/closeFlow";

const logError = (message: string, failure: unknown) => console.error(message, failure);

// `openingSettled` tells whether the opening of the database has ended: while
// it runs (the first-start screen may be waiting for passwords) a backup
// would wait on it, and the window could then never be closed.
export function interceptWindowClose(notify: Notify, openingSettled: () => boolean): () => void {
  const flow = createCloseFlow({
    ask: (message, kind) => askOkCancel(message, { title: QUESTION_TITLE, kind }),
    exportBackup: () =>
      openingSettled()
        ? exportBackup({ closeRequest: true })
        : Promise.reject(new Error("la base locale n’est pas encore ouverte")),
    waitForWrites: () => runInWriteQueue(async () => undefined),
    forceExit: () => invokeCommand<void>("force_exit_app"),
    destroyWindow,
    notify,
    logError,
  });
  return installCloseHandling(flow.handleCloseRequest, onCloseRequested, logError);
}
