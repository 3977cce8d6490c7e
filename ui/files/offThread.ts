// Work on a chosen file done in a worker, so that a large file leaves the
// page drawing and answering: the page's side sends the bytes and waits for
// one answer, for a bounded time, and can stop the work at any moment; the
// worker's side answers with the work's result or its failure's text.

import { errorText } from "../db/errors";
import { cancelledText } from "../db/inSteps";
import { readingTimeLimitSeconds, tooLongReadingText } from "./importBounds";

type Answer = { result: unknown } | { failure: string };

const unreadableText = "Fichier illisible : enregistrez-le de nouveau depuis Word, Excel ou LibreOffice.";

export function askOffThread<T>(
  start: () => Worker,
  message: unknown,
  transfer: Transferable[],
  accept: (value: unknown) => value is T,
  signal?: AbortSignal,
): Promise<T> {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) {
      reject(new Error(cancelledText));
      return;
    }
    const worker = start();
    const finish = (outcome: () => void) => {
      clearTimeout(timer);
      signal?.removeEventListener("abort", cancel);
      worker.terminate();
      outcome();
    };
    const cancel = () => finish(() => reject(new Error(cancelledText)));
    const timer = setTimeout(() => finish(() => reject(new Error(tooLongReadingText()))), readingTimeLimitSeconds * 1000);
    signal?.addEventListener("abort", cancel);
    worker.onmessage = (event: MessageEvent<unknown>) => {
      const answer = event.data;
      if (typeof answer === "object" && answer !== null && "result" in answer && accept(answer.result)) {
        const { result } = answer;
        finish(() => resolve(result));
        return;
      }
      const failure = typeof answer === "object" && answer !== null && "failure" in answer ? answer.failure : answer;
      finish(() => reject(new Error(String(failure))));
    };
    // A worker that dies (out of memory, or its script unloadable) says
    // nothing a person can act on.
    worker.onerror = () => finish(() => reject(new Error("La lecture du fichier a échoué : fermez d’autres fenêtres et réessayez, ou découpez le fichier.")));
    worker.postMessage(message, transfer);
  });
}

// Where there is no worker (the unit tests), the page's thread does the work.
export function canWorkOffThread(): boolean {
  return typeof Worker !== "undefined";
}

export function answerFromWorker(scope: { onmessage: unknown; postMessage(message: Answer): void }, work: (data: unknown) => Promise<unknown>): void {
  scope.onmessage = async (event: MessageEvent<unknown>) => {
    try {
      scope.postMessage({ result: await work(event.data) });
    } catch (error) {
      // The readers' own refusals are French; a fault of the platform's
      // (a range or type error) is English and says nothing to act on.
      const own = !(error instanceof RangeError || error instanceof TypeError);
      scope.postMessage({ failure: own ? errorText(error) : unreadableText });
    }
  };
}
