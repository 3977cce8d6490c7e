// Invoices and tickets drawn, saved through the real host and read back.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { pdfInfo, pdfPageTexts, pdfText, pdfWords, wordAt } from "../testing/pdfReadBack";
import { printInvoiceA4, printThermalTicket, type ReceiptLine, type ReceiptSale } from "./receipts";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const settings = {
  pharmacy_name: "Pharmacie Soa",
  legal_name: "SOA SARL",
  address: "Lot II A 12",
  phone: "034 11 222 33",
  nif: "4001",
  stat: "4770",
  receipt_footer: "Bonne santé !",
};

const sale: ReceiptSale = { reference: "VTE-M1-AB12", date: "2025-03-14", subtotal: 9500, discount: 500, total: 9000, paid: 9000, payment_method: "Espèces" };
const lines: ReceiptLine[] = [
  { product_name: "Paracétamol 500 mg", quantity: 2, sale_unit: "Boîte", unit_price: 4000, total: 8000 },
  { product_name: "Gaze stérile", quantity: 0.5, sale_unit: "", unit_price: 3000, total: 1500 },
];

function cleanLine(text: string, start: string): string {
  const line = text.split("\n").find((candidate) => candidate.trim().startsWith(start));
  if (line === undefined) throw new Error(`no line starting with ${start}`);
  return line.trim().replace(/\s{2,}/g, " | ");
}

describe("printInvoiceA4", () => {
  it("prints the header, the sale's details, the lines, the TOTAL foot, the paid amount and the footers", async () => {
    const path = documents.saveAs("facture.pdf");
    expect(await printInvoiceA4(sale, lines, { name: "Rasoa" }, settings)).toBe(path);
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("Facture_VTE-M1-AB12.pdf");
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 210, height: 297 });

    const text = pdfText(path);
    expect(cleanLine(text, "Pharmacie Soa")).toBe("Pharmacie Soa");
    // The exact spacing of the band's lines is in a4Header.test.ts; pdftotext folds it.
    expect(text).toContain("Lot II A 12 • Tél. 034 11 222 33");
    expect(text).toContain("NIF: 4001 • STAT: 4770");
    expect(text).toContain("FACTURE / REÇU");
    expect(cleanLine(text, "Référence :")).toBe("Référence : VTE-M1-AB12 | Client : Rasoa");
    expect(cleanLine(text, "Date :")).toBe("Date : 14/03/2025 | Paiement : Espèces");
    expect(cleanLine(text, "Désignation")).toBe("Désignation | Prix unitaire | Qté | Total");
    expect(cleanLine(text, "Paracétamol")).toBe("Paracétamol 500 mg | 4.000 Ar | 2 Boîte | 8.000 Ar");
    expect(cleanLine(text, "Gaze")).toBe("Gaze stérile | 3.000 Ar | 0,50 | 1.500 Ar");
    // The total after the discount; the invoice shows neither subtotal nor discount.
    expect(cleanLine(text, "TOTAL")).toBe("TOTAL | 9.000 Ar");
    expect(text).not.toContain("9.500");
    expect(text).not.toContain("Remise");
    expect(cleanLine(text, "Montant payé")).toBe("Montant payé : 9.000 Ar");
    expect(text).not.toContain("Reste à payer");
    expect(cleanLine(text, "Bonne santé")).toBe("Bonne santé ! | Page 1/1");

    const words = pdfWords(path);
    expect(Math.abs(wordAt(words, "REÇU").xMax - 196)).toBeLessThan(1);
    expect(Math.abs(wordAt(words, "Client").xMin - 115)).toBeLessThan(1);
    expect(Math.abs(wordAt(words, "1/1").xMax - 196)).toBeLessThan(1);
    // "Montant payé" 9 mm under the table's end; amounts right, head left.
    expect(wordAt(words, "8.000").xMax).toBeGreaterThan(wordAt(words, "Total").xMax);
    expect(Math.abs(wordAt(words, "Total").xMin - wordAt(words, "Qté").xMax)).toBeGreaterThan(1);
  });

  it("adds what remains to pay, reads Client comptoir without a customer and keeps the foot without lines", async () => {
    const path = documents.saveAs("partielle.pdf");
    await printInvoiceA4({ ...sale, paid: 4000, payment_method: "" }, [], null, { ...settings, receipt_footer: "", address: "", nif: "" });
    const text = pdfText(path);
    expect(cleanLine(text, "Référence :")).toBe("Référence : VTE-M1-AB12 | Client : Client comptoir");
    expect(cleanLine(text, "Date :")).toBe("Date : 14/03/2025 | Paiement : —");
    expect(text).toContain("Désignation");
    expect(cleanLine(text, "TOTAL")).toBe("TOTAL | 9.000 Ar");
    expect(cleanLine(text, "Montant payé")).toBe("Montant payé : 4.000 Ar");
    expect(cleanLine(text, "Reste à payer")).toBe("Reste à payer : 5.000 Ar");
    expect(cleanLine(text, "Merci de votre confiance.")).toBe("Merci de votre confiance. | Page 1/1");
    expect(text).toMatch(/\n\s*• Tél\. 034 11 222 33\n\s*• STAT: 4770\n/);

    const words = pdfWords(path);
    expect(wordAt(words, "Reste").yMax - wordAt(words, "Montant").yMax).toBeCloseTo(6, 0);
  });

  it("runs over pages with the head and TOTAL on each and numbered footers", async () => {
    const path = documents.saveAs("longue.pdf");
    const many = Array.from({ length: 30 }, (_, i) => ({ ...lines[0], product_name: `Article ${i + 1}` }));
    await printInvoiceA4(sale, many, null, { pharmacy_name: "" });
    const pages = pdfPageTexts(path);
    expect(pages).toHaveLength(2);
    pages.forEach((page, index) => {
      expect(page).toContain("Désignation");
      expect(cleanLine(page, "TOTAL")).toBe("TOTAL | 9.000 Ar");
      expect(cleanLine(page, "Merci de votre confiance.")).toBe(`Merci de votre confiance. | Page ${index + 1}/2`);
      expect(page.includes("ZANVEK")).toBe(index === 0);
    });
    // 19 one-line rows fit under a start of 76 mm.
    expect(pages[0]).toContain("Article 19 ");
    expect(pages[0]).not.toContain("Article 20 ");
    expect(pages[1]).toContain("Montant payé : 9.000 Ar");
  });

  it("resolves to null when the dialog is cancelled", async () => {
    documents.host.scriptSave(null);
    expect(await printInvoiceA4(sale, lines, null, settings)).toBeNull();
  });
});

describe("printThermalTicket", () => {
  it("prints an 80 mm ticket as long as what it prints, with its header, lines, amounts and footer", async () => {
    const path = documents.saveAs("ticket80.pdf");
    expect(await printThermalTicket(sale, lines, { name: "Rasoa" }, settings, 80)).toBe(path);
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("Ticket_80mm_VTE-M1-AB12.pdf");
    // Measured from the last line (see documentWholeness.test.ts), not the old 115 mm floor.
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 80, height: 106 });

    const text = pdfText(path);
    for (const [start, expected] of [
      ["Pharmacie Soa", "Pharmacie Soa"],
      ["SOA SARL", "SOA SARL"],
      ["Lot II A 12", "Lot II A 12"],
      ["Tél:", "Tél: 034 11 222 33"],
      ["NIF:", "NIF: 4001 STAT: 4770"],
      ["TICKET", "TICKET / FACTURE"],
      ["Réf:", "Réf: VTE-M1-AB12"],
      ["Date:", "Date: 14/03/2025"],
      ["Client:", "Client: Rasoa"],
      ["Paracétamol", "Paracétamol 500 mg"],
      ["2 Boîte", "2 Boîte x 4.000 Ar | 8.000 Ar"],
      ["0,50", "0,50 x 3.000 Ar | 1.500 Ar"], // its two spaces: receiptData.test.ts
      ["Sous-total", "Sous-total | 9.500 Ar"],
      ["Remise", "Remise | -500 Ar"],
      ["TOTAL", "TOTAL | 9.000 Ar"],
      ["Payé", "Payé | 9.000 Ar"],
      ["Paiement:", "Paiement: Espèces"],
      ["Bonne santé", "Bonne santé !"],
      ["Document", "Document généré hors ligne"],
    ]) {
      expect(cleanLine(text, start)).toBe(expected);
    }
    expect(text).not.toContain("RESTE");

    const words = pdfWords(path);
    expect(Math.abs(wordAt(words, "Réf:").xMin - 4)).toBeLessThan(0.5);
    const lineTotal = wordAt(words, "8.000");
    const lineEnd = Math.max(...words.filter((word) => Math.abs(word.yMax - lineTotal.yMax) < 0.1).map((word) => word.xMax));
    expect(Math.abs(lineEnd - 76)).toBeLessThan(0.5);
  });

  it("takes 58 mm from the setting, hides the legal line on 0, and adds RESTE with a line more of paper", async () => {
    const path = documents.saveAs("ticket58.pdf");
    const long = { product_name: "x".repeat(80), quantity: 1, sale_unit: "Boîte", unit_price: 100, total: 100 };
    await printThermalTicket(
      { reference: "VTE-2", date: "2025-03-14", total: 9000, paid: 5000, payment_method: "" },
      [long, long, long],
      null,
      { ...settings, thermal_paper_width: "58", receipt_show_legal: "0", receipt_footer: "" },
    );
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("Ticket_58mm_VTE-2.pdf");
    // Measured from the last line: the estimate would have made it 180 mm.
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 58, height: 130 });
    const text = pdfText(path);
    expect(text).not.toContain("NIF");
    expect(text).not.toContain("Remise");
    expect(cleanLine(text, "Client:")).toBe("Client: Client comptoir");
    expect(cleanLine(text, "Sous-total")).toBe("Sous-total | 9.000 Ar");
    expect(cleanLine(text, "RESTE")).toBe("RESTE | 4.000 Ar");
    expect(cleanLine(text, "Paiement:")).toBe("Paiement: —");
    expect(cleanLine(text, "Merci")).toBe("Merci de votre confiance.");
    // 80 characters wrap at 37 per line on 58 mm: 37, 37 and 6.
    expect(text.split("\n").filter((line) => /^\s*x+\s*$/.test(line)).map((line) => line.trim().length)).toEqual([37, 37, 6, 37, 37, 6, 37, 37, 6]);
  });

  it("breaks the header of a 58 mm ticket at its separators, keeping each phone number and address part whole", async () => {
    const path = documents.saveAs("ticket-entete.pdf");
    const header = {
      ...settings,
      address: "Lot IVG 204 Antsahavola, Rue Rainitovo, Antananarivo 101",
      phone: "+261 34 11 222 33 / 020 44 492 17",
    };
    await printThermalTicket(sale, lines, null, header, 58);
    const text = pdfText(path).split("\n").map((line) => line.trim());
    // Wrapped at the 37th character, the second number would read "020 44 492" and "17".
    for (const whole of ["Tél: +261 34 11 222 33 /", "020 44 492 17", "Lot IVG 204 Antsahavola,", "Rue Rainitovo, Antananarivo 101"]) {
      expect(text).toContain(whole);
    }
  });

  it("keeps a 45-character name on one line of an 80 mm ticket and wraps one of 46", async () => {
    const path = documents.saveAs("ticket-noms.pdf");
    const named = (length: number) => ({ product_name: "y".repeat(length), quantity: 1, sale_unit: "", unit_price: 1, total: 1 });
    await printThermalTicket(sale, [named(45), named(46)], null, settings, "80");
    const nameLines = pdfText(path).split("\n").filter((line) => /^\s*y+\s*$/.test(line)).map((line) => line.trim().length);
    expect(nameLines).toEqual([45, 45, 1]);
  });

  it("resolves to null when the dialog is cancelled", async () => {
    documents.host.scriptSave(null);
    expect(await printThermalTicket(sale, lines, null, settings)).toBeNull();
  });
});
