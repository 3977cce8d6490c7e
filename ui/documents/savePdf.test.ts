// Saving a document through the real host's save dialog and file write.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { jsPDF } from "jspdf";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { pdfText } from "../testing/pdfReadBack";
import { savePdf } from "./savePdf";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

function smallDocument(text: string): jsPDF {
  const document = new jsPDF({ unit: "mm" });
  document.text(text, 14, 20);
  return document;
}

describe("savePdf", () => {
  it("asks where to save under the proposed name and writes the whole PDF there", async () => {
    const path = documents.saveAs("essai.pdf");
    expect(await savePdf(smallDocument("Réf — Tél. 1.000,50 Ar"), "Essai_1.pdf")).toBe(path);
    expect(documents.dialogs.at(-1)).toEqual({
      title: "MESSAGE IMPORTANT - Enregistrer le PDF",
      defaultPath: "Essai_1.pdf",
      filters: [{ name: "Document PDF", extensions: ["pdf"] }],
    });
    expect(readFileSync(path).subarray(0, 5).toString()).toBe("%PDF-");
    expect(pdfText(path)).toContain("Réf — Tél. 1.000,50 Ar");
  });

  it("replaces a file that is already there", async () => {
    const path = documents.saveAs("remplace.pdf");
    await savePdf(smallDocument("Premier"), "remplace.pdf");
    documents.saveAs("remplace.pdf");
    await savePdf(smallDocument("Second"), "remplace.pdf");
    expect(pdfText(path)).toContain("Second");
    expect(pdfText(path)).not.toContain("Premier");
  });

  it("resolves to null and writes nothing when the dialog is cancelled", async () => {
    const before = readdirSync(documents.folder);
    documents.host.scriptSave(null);
    expect(await savePdf(smallDocument("Annulé"), "annule.pdf")).toBeNull();
    expect(readdirSync(documents.folder)).toEqual(before);
  });

  it("rejects with the host's error when the write fails", async () => {
    const path = documents.saveAs("dossier-absent/document.pdf");
    await expect(savePdf(smallDocument("Perdu"), "document.pdf")).rejects.toBeTruthy();
    expect(existsSync(path)).toBe(false);
  });
});
