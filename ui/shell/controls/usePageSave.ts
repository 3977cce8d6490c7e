import { useCallback, useMemo, useRef } from "react";
import { errorText } from "../../db/errors";
import type { Notify } from "../notices";
import type { SaveOutcome } from "./saveOutcome";
import { useWriteGuard, type WriteGuard } from "./useWriteGuard";

// How a failed save is told: after a prefix naming the action, or by the
// page's own wording of the error.
export type FailureText = string | ((error: unknown) => string);

export interface PageSave extends WriteGuard {
  // Runs `save` unless a write of the page is running. A failure is told as
  // `failure` says, a refusal as it is, and the window stays open; once
  // stored, `close` (when given) runs and `stored` receives the message,
  // still inside the guard.
  store: (save: () => Promise<SaveOutcome>, failure: FailureText, close?: () => void) => Promise<void>;
}

function failureMessage(failure: FailureText, error: unknown): string {
  return typeof failure === "string" ? `${failure}${errorText(error)}` : failure(error);
}

// One write at a time for the whole page. `store` keeps its identity across
// renders, so the rows that call it can stay memoised.
export function usePageSave(notify: Notify, stored: (message: string) => void | Promise<void>): PageSave {
  const writes = useWriteGuard();
  const page = useRef({ notify, stored });
  page.current = { notify, stored };
  const { run } = writes;
  const store = useCallback(
    async (save: () => Promise<SaveOutcome>, failure: FailureText, close?: () => void) => {
      await run(async () => {
        let outcome: SaveOutcome;
        try {
          outcome = await save();
        } catch (error) {
          page.current.notify(failureMessage(failure, error), "error");
          return;
        }
        if (outcome.kind === "refused") page.current.notify(outcome.message, "error");
        if (outcome.kind !== "stored") return;
        close?.();
        await page.current.stored(outcome.message);
      });
    },
    [run],
  );
  return useMemo(() => ({ ...writes, store }), [writes, store]);
}
