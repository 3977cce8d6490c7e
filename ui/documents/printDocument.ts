// The one way a page prints a document: drawn by a worker of its own, so the
// page keeps answering, then saved by the page; the worker ends once it has
// handed the bytes over, and its memory with it.
import { formatNumber } from "../db/format";
import { askOkCancel } from "../platform";
import type { DocumentRequest } from "./documentRegistry";
import { pagesBeforeDrawing } from "./documentPages";
import { saveDocumentBytes } from "./savePdf";

// Past this many pages a small PC may run short of memory: the user decides.
export const pagesWithoutQuestion = 1500;

export type PagesDrawn = (pages: number) => void;

function drawInWorker(request: DocumentRequest, pagesDrawn: PagesDrawn): Promise<string | null> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./documentWorker.ts", import.meta.url), { type: "module" });
    worker.onmessage = (event: MessageEvent<unknown>) => {
      const answer = event.data;
      if (typeof answer !== "object" || answer === null) return;
      if ("pages" in answer && typeof answer.pages === "number") {
        pagesDrawn(answer.pages);
      } else if ("save" in answer && answer.save instanceof ArrayBuffer && "fileName" in answer) {
        worker.terminate();
        saveDocumentBytes(new Uint8Array(answer.save), String(answer.fileName)).then(resolve, reject);
      } else if ("failure" in answer) {
        worker.terminate();
        reject(new Error(String(answer.failure)));
      }
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message));
    };
    worker.postMessage(request);
  });
}

// Resolves as the document's function does: the saved path, or null when the
// save dialog or the question on a very long document is declined.
export async function printDocument(request: DocumentRequest, pagesDrawn: PagesDrawn = () => undefined): Promise<string | null> {
  const pages = pagesBeforeDrawing(request);
  if (pages > pagesWithoutQuestion) {
    const go = await askOkCancel(`${formatNumber(pages)} pages — continuer ?`, { title: "MESSAGE IMPORTANT", kind: "warning" });
    if (!go) return null;
  }
  // Where there is no worker (the unit tests), this thread draws.
  if (typeof Worker === "undefined") return (await import("./documentRegistry")).drawRequested(request);
  return drawInWorker(request, pagesDrawn);
}
