import { errorText } from "../db/errors";
import type { Notify } from "../shell/notices";
import { useWriteGuard, type WriteGuard } from "../shell/controls/useWriteGuard";
import type { SaveOutcome } from "./saveOutcome";

export interface PageSave extends WriteGuard {
  // Runs `save` unless a write of the page is running. A failure is told after
  // `failure`, a refusal as it is, and the window stays open; once stored,
  // `close` runs and `stored` receives the message.
  store: (save: () => Promise<SaveOutcome>, failure: string, close: () => void) => Promise<void>;
}

// One write at a time for the whole page.
export function usePageSave(notify: Notify, stored: (message: string) => void): PageSave {
  const writes = useWriteGuard();
  const store = async (save: () => Promise<SaveOutcome>, failure: string, close: () => void) => {
    await writes.run(async () => {
      let outcome: SaveOutcome;
      try {
        outcome = await save();
      } catch (error) {
        notify(`${failure}${errorText(error)}`, "error");
        return;
      }
      if (outcome.kind === "refused") notify(outcome.message, "error");
      if (outcome.kind !== "stored") return;
      close();
      stored(outcome.message);
    });
  };
  return { ...writes, store };
}
