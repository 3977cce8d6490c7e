// Reads a stock sheet away from the page, which a large sheet would
// otherwise hold still for seconds.

import { answerFromWorker } from "../db/offThread";
import { readStockSheet } from "./stockSheet";

answerFromWorker(self, async (data) => {
  if (!(data instanceof ArrayBuffer)) throw new Error("Fichier non transmis.");
  return readStockSheet(new Uint8Array(data));
});
