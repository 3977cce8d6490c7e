// Reads a chosen file away from the page, which a large file would
// otherwise hold still for seconds.

import { importLines, isTableRequest } from "./importLines";
import { answerFromWorker } from "./offThread";

answerFromWorker(self, async (data) => {
  if (!isTableRequest(data)) throw new Error("Fichier non transmis.");
  return importLines(data);
});
