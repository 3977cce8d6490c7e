// Table reports drawn, saved through the real host and read back.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { pdfInfo, pdfPageTexts, pdfText, pdfWords, wordAt } from "../testing/pdfReadBack";
import { printTableReport } from "./tableReport";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const settings = { pharmacy_name: "Pharmacie Soa", address: "Lot II A 12", receipt_footer: "PIED-DE-PAGE" };

function rowLine(text: string, start: string): string {
  const line = text.split("\n").find((candidate) => candidate.trimStart().startsWith(start));
  if (line === undefined) throw new Error(`no line starting with ${start}`);
  return line.trim().replace(/\s{2,}/g, " | ");
}

const salesColumns = ["Date", "Référence", "Client", "Statut", "Payé", "Total"];

describe("printTableReport", () => {
  it("prints six columns on a portrait page with the rows in order and the foot row, all left-aligned", async () => {
    const title = "RAPPORT DES VENTES 01/03/2025 - 31/03/2025";
    const path = documents.saveAs("ventes.pdf");
    const rows = [
      ["01/03/2025", "VTE-A", "Comptoir", "Payée", "12.500 Ar", "12.500 Ar"],
      ["02/03/2025", "VTE-B", "Rasoa", "Partielle", "1.000,50 Ar", "2.000 Ar"],
    ];
    expect(await printTableReport(title, salesColumns, rows, settings, ["TOTAL", "", "", "", "13.500,50 Ar", "14.500 Ar"])).toBe(path);
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("RAPPORT_DES_VENTES_01_03_2025_31_03_2025.pdf");
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 210, height: 297 });

    const text = pdfText(path);
    expect(text).toContain("Pharmacie Soa");
    expect(text).toContain("Lot II A 12");
    expect(text).not.toContain("PIED-DE-PAGE");
    expect(text).not.toMatch(/Page 1/);
    expect(rowLine(text, "Date")).toBe("Date | Référence | Client | Statut | Payé | Total");
    expect(rowLine(text, "01/03/2025 ")).toBe("01/03/2025 | VTE-A | Comptoir | Payée | 12.500 Ar | 12.500 Ar");
    expect(rowLine(text, "02/03/2025 ")).toBe("02/03/2025 | VTE-B | Rasoa | Partielle | 1.000,50 Ar | 2.000 Ar");
    expect(rowLine(text, "TOTAL")).toBe("TOTAL | 13.500,50 Ar | 14.500 Ar");
    expect(text.indexOf("VTE-A")).toBeLessThan(text.indexOf("VTE-B"));

    const words = pdfWords(path);
    expect(Math.abs(wordAt(words, "31/03/2025").xMax - 196)).toBeLessThan(1);
    // Amounts start where their head starts: nothing is right-aligned.
    expect(wordAt(words, "12.500").xMin).toBeCloseTo(wordAt(words, "Payé").xMin, 1);
    expect(wordAt(words, "13.500,50").xMin).toBeCloseTo(wordAt(words, "Payé").xMin, 1);
  });

  it("turns to landscape from seven columns, title at x 283, and has no foot without a foot row", async () => {
    const path = documents.saveAs("large.pdf");
    const columns = ["A1", "B2", "C3", "D4", "E5", "F6", "G7"];
    await printTableReport("PLANNING DES PHARMACIES DE GARDE", columns, [["a", "b", "c", "d", "e", "f", "g"]], {});
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("PLANNING_DES_PHARMACIES_DE_GARDE.pdf");
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 297, height: 210 });
    const text = pdfText(path);
    expect(text).toContain("ZANVEK");
    expect(rowLine(text, "A1")).toBe("A1 | B2 | C3 | D4 | E5 | F6 | G7");
    expect(rowLine(text, "a ")).toBe("a | b | c | d | e | f | g");
    expect(Math.abs(wordAt(pdfWords(path), "GARDE").xMax - 283)).toBeLessThan(1);
  });

  it("repeats the head and the foot on every page of a long report", async () => {
    const path = documents.saveAs("long.pdf");
    const rows = Array.from({ length: 80 }, (_, i) => [`Ligne ${i + 1}`, `${i + 1} Ar`]);
    await printTableReport("SITUATION", ["Indicateur", "Montant"], rows, settings, ["Somme", "3.240 Ar"]);
    const pages = pdfPageTexts(path);
    expect(pages.length).toBeGreaterThan(1);
    for (const page of pages) {
      expect(rowLine(page, "Indicateur")).toBe("Indicateur | Montant");
      expect(rowLine(page, "Somme")).toBe("Somme | 3.240 Ar");
    }
    expect(pages.at(-1)).toContain("Ligne 80");
  });

  it("resolves to null when the dialog is cancelled", async () => {
    documents.host.scriptSave(null);
    expect(await printTableReport("X", ["A"], [["a"]], settings)).toBeNull();
  });
});
