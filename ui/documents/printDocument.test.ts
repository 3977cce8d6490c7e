// Documents asked for by name, as the pages ask, drawn and saved through the
// real host, and the question before a document too long for a small PC.
import { readFileSync, readdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { pdfInfo, pdfText } from "../testing/pdfReadBack";
import { printDocument } from "./printDocument";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const columns = ["Date", "Référence", "Client", "Montant"];

function journalRows(count: number): string[][] {
  return Array.from({ length: count }, (_, index) => ["01/02/2026", `VTE-${index + 1}`, "Comptoir", "2.500 Ar"]);
}

describe("printDocument", () => {
  it("draws a list of many pages whole, with compressed streams, without a question", async () => {
    const path = documents.saveAs("journal.pdf");
    const questions = documents.questions.length;
    const rows = journalRows(2_000);
    expect(await printDocument({ name: "tableReport", args: ["JOURNAL DES VENTES", columns, rows, undefined, null] })).toBe(path);
    expect(documents.questions.length).toBe(questions);
    const text = pdfText(path);
    expect(text).toContain("VTE-1 ");
    expect(text).toContain("VTE-2000");
    expect(pdfInfo(path).pages).toBeGreaterThan(50);
    expect(readFileSync(path, "latin1")).toContain("/Filter /FlateDecode");
  });

  it("asks before drawing a document past what a small PC holds, and draws nothing when told no", async () => {
    const before = readdirSync(documents.folder);
    const saves = documents.dialogs.length;
    documents.host.scriptMessage(false);
    const rows = journalRows(100_000);
    expect(await printDocument({ name: "tableReport", args: ["JOURNAL DES VENTES", columns, rows, undefined, null] })).toBeNull();
    expect(documents.questions.at(-1)).toBe("2.703 pages — continuer ?");
    expect(documents.dialogs.length).toBe(saves);
    expect(readdirSync(documents.folder)).toEqual(before);
  });
});
