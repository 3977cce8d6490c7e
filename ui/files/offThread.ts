// Work on a chosen file done in a worker, so that a large file leaves the
// page drawing and answering: the page's side sends the bytes and waits for
// one answer; the worker's side answers with the work's result or its
// failure's text.

import { errorText } from "./errors";

type Answer = { result: unknown } | { failure: string };

export function askOffThread<T>(start: () => Worker, message: unknown, transfer: Transferable[], accept: (value: unknown) => value is T): Promise<T> {
  return new Promise((resolve, reject) => {
    const worker = start();
    const finish = (outcome: () => void) => {
      worker.terminate();
      outcome();
    };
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
    worker.onerror = (event) => finish(() => reject(new Error(event.message)));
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
      scope.postMessage({ failure: errorText(error) });
    }
  };
}
