// Puts the close flow on the window's close request for as long as the frame
// lives; a registration that completes after the frame went away is undone.
import type { CloseRequestHandler } from "../../platform";

export type RegisterCloseHandler = (handler: CloseRequestHandler) => Promise<() => void>;

export function installCloseHandling(
  handler: CloseRequestHandler,
  register: RegisterCloseHandler,
  logError: (message: string, failure: unknown) => void,
): () => void {
  let disposed = false;
  let removal: (() => void) | undefined;
  register(handler).then(
    (remove) => {
      if (disposed) remove();
      else removal = remove;
    },
    // Without a listener the window closes the shell's default way.
    (failure: unknown) => logError("Interception de fermeture impossible", failure),
  );
  return () => {
    disposed = true;
    removal?.();
  };
}
