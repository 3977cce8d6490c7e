// Reads an import file away from the page, which a large file would
// otherwise hold still for seconds.

import { answerFromWorker } from "../db/offThread";
import { importLines } from "./importLines";

answerFromWorker(self, async (data) => {
  if (typeof data !== "object" || data === null || !("name" in data) || !("bytes" in data)) throw new Error("Fichier non transmis.");
  const { name, bytes } = data;
  if (typeof name !== "string" || !(bytes instanceof ArrayBuffer)) throw new Error("Fichier non transmis.");
  return importLines(name, new Uint8Array(bytes));
});
