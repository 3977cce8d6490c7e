// Reads a workbook file away from the page, which a large file would
// otherwise hold still for a second or more.

import { errorText } from "../db/errors";
import { sheetLines } from "./sheetLines";

self.onmessage = (event: MessageEvent<unknown>) => {
  if (!(event.data instanceof ArrayBuffer)) return;
  try {
    self.postMessage({ lines: sheetLines(new Uint8Array(event.data)) });
  } catch (error) {
    self.postMessage({ failure: errorText(error) });
  }
};
