// The one way a finished document leaves the interface: the shell's save
// dialog, then one whole-file write.
import type { jsPDF } from "jspdf";
import { askSavePath, writeWholeFile } from "../platform";
import { proposedFileName } from "./fileNames";

// Resolves to the chosen path, or null when the dialog is cancelled.
export async function savePdf(document: jsPDF, fileName: string): Promise<string | null> {
  // Taken before the dialog opens, so what is saved is what was drawn.
  const bytes = new Uint8Array(document.output("arraybuffer"));
  const path = await askSavePath({
    title: "MESSAGE IMPORTANT - Enregistrer le PDF",
    defaultPath: proposedFileName(fileName),
    filters: [{ name: "Document PDF", extensions: ["pdf"] }],
  });
  if (path === null) return null;
  await writeWholeFile(path, bytes);
  return path;
}
