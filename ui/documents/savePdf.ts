// The one way a finished document leaves the interface: the shell's save
// dialog, then one whole-file write.
import type { jsPDF } from "jspdf";
import { askSavePath, writeWholeFile } from "../platform";
import { documentChannel } from "./documentChannel";
import { proposedFileName } from "./fileNames";

// Asks where to save bytes already taken from their document, and writes them.
export async function saveDocumentBytes(bytes: Uint8Array, fileName: string): Promise<string | null> {
  const path = await askSavePath({
    title: "MESSAGE IMPORTANT - Enregistrer le PDF",
    defaultPath: proposedFileName(fileName),
    filters: [{ name: "Document PDF", extensions: ["pdf"] }],
  });
  if (path === null) return null;
  await writeWholeFile(path, bytes);
  return path;
}

// Resolves to the chosen path, or null when the dialog is cancelled.
export async function savePdf(document: jsPDF, fileName: string): Promise<string | null> {
  // Taken before the dialog opens, so what is saved is what was drawn.
  const bytes = document.output("arraybuffer");
  const channel = documentChannel();
  if (channel) return channel.save(bytes, fileName);
  return saveDocumentBytes(new Uint8Array(bytes), fileName);
}
