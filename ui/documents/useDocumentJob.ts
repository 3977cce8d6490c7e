import { useCallback, useRef, useSyncExternalStore } from "react";
import type { Notify } from "../shell/notices";
import type { DocumentRequest } from "./documentRegistry";
import { tellDocumentFailure } from "./documentFailure";
import { documentJobState, runDocumentJob, subscribeDocumentJob } from "./documentJob";

export interface DocumentJobView {
  // Some document is under way: no other starts.
  running: boolean;
  // This caller's document is the one under way.
  mine: boolean;
  pages: number;
  // Resolves as `runDocumentJob` does, or to undefined once a failure has
  // been told through the page's notices.
  start: (request: () => DocumentRequest | Promise<DocumentRequest>) => Promise<string | null | undefined>;
}

export function useDocumentJob(notify: Notify): DocumentJobView {
  const owner = useRef(Symbol("document")).current;
  const job = useSyncExternalStore(subscribeDocumentJob, documentJobState);
  const start = useCallback(
    (request: () => DocumentRequest | Promise<DocumentRequest>) =>
      runDocumentJob(owner, request).catch((error: unknown) => {
        tellDocumentFailure(notify, error);
        return undefined;
      }),
    [owner, notify],
  );
  return { running: job.owner !== null, mine: job.owner === owner, pages: job.pages, start };
}
