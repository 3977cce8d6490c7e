// Draws one document away from the page: a list of a thousand pages holds
// its thread for seconds, and the page must keep answering meanwhile. The
// page asks where to save and writes; this side draws, hands the bytes over
// and is ended with everything it held.
import { openDocumentChannel } from "./documentChannel";
import { drawRequested, isDocumentRequest } from "./documentRegistry";

// The page hears of the count a few times a second, not at every page.
const countEvery = 150;
let counted = 0;

openDocumentChannel({
  pagesDrawn: (pages) => {
    const now = performance.now();
    if (now - counted < countEvery) return;
    counted = now;
    self.postMessage({ pages });
  },
  save: (bytes, fileName) => {
    self.postMessage({ save: bytes, fileName }, { transfer: [bytes] });
    // The page saves and answers its caller itself.
    return new Promise<never>(() => undefined);
  },
});

self.onmessage = (event: MessageEvent<unknown>) => {
  const request = event.data;
  if (!isDocumentRequest(request)) return;
  drawRequested(request).catch((error: unknown) =>
    self.postMessage({ failure: error instanceof Error ? error.message : String(error) }),
  );
};
