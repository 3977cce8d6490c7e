// The stock state drawn, saved through the real host and read back.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { pdfInfo, pdfPageTexts, pdfText, pdfWords, wordAt } from "../testing/pdfReadBack";
import { printStockState } from "./stockState";
import type { StockProduct } from "./stockStateRows";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const settings = { pharmacy_name: "Pharmacie Soa", address: "Lot II A 12 Antananarivo", phone: "034 11 222 33", nif: "NIF-SECRET" };

const tablets: StockProduct = {
  code: "PARA500",
  name: "Paracétamol 500 mg",
  category: "Antalgiques",
  batch_number: "L2301",
  expiry_date: "2026-09-30",
  purchase_unit: "Boîte",
  sub_unit: "Plaquette",
  sale_unit: "Comprimé",
  sub_per_purchase: 10,
  detail_per_sub: 10,
  purchase_price: 8000,
  sale_price: 200,
  stock: 234,
};

function rowLine(text: string, start: string): string {
  const line = text.split("\n").find((candidate) => candidate.trimStart().startsWith(start));
  if (line === undefined) throw new Error(`no line starting with ${start}`);
  return line.trim().replace(/\s{2,}/g, " | ");
}

describe("printStockState", () => {
  it("prints the band, the title, one row per medicine and the count and total foot on a landscape page", async () => {
    const path = documents.saveAs("stock.pdf");
    const products = [tablets, { ...tablets, code: "PARA-B", name: "Paracétamol boîte", stock: 450, category: "", batch_number: "" }];
    expect(await printStockState(products, settings)).toBe(path);
    expect(documents.dialogs.at(-1)?.defaultPath).toBe(`Stock_${new Date().toISOString().slice(0, 10)}.pdf`);

    expect(pdfInfo(path)).toEqual({ pages: 1, width: 297, height: 210 });
    const text = pdfText(path);
    expect(text).toContain("Pharmacie Soa");
    expect(text).toContain("Lot II A 12 Antananarivo");
    expect(text).not.toContain("034 11 222 33");
    expect(text).not.toContain("NIF-SECRET");
    expect(rowLine(text, "Code")).toBe("Code | Médicament | Catégorie | Lot | Péremption | Stock disponible | Stock détail | Prix détail | Valeur achat");
    expect(rowLine(text, "PARA500")).toBe(
      "PARA500 | Paracétamol 500 mg | Antalgiques | L2301 | 30/09/2026 | 2 Boîte + 3 Plaquette + 4 Comprimé | 234 Comprimé | 200 Ar | 18.720 Ar",
    );
    expect(rowLine(text, "PARA-B")).toBe("PARA-B | Paracétamol boîte | — | — | 30/09/2026 | 4 Boîte + 5 Plaquette | 450 Comprimé | 200 Ar | 36.000 Ar");
    expect(rowLine(text, "2 produit(s)")).toBe("2 produit(s) | 54.720 Ar");

    const words = pdfWords(path);
    // Title right-aligned at x 283, baseline 44; band texts at x 14.
    expect(Math.abs(wordAt(words, "STOCK").xMax - 283)).toBeLessThan(1);
    expect(wordAt(words, "STOCK").yMax).toBeGreaterThan(42);
    expect(wordAt(words, "STOCK").yMax).toBeLessThan(46);
    expect(Math.abs(wordAt(words, "Pharmacie").xMin - 14)).toBeLessThan(1);
    // Amounts right-aligned in their column, heads left.
    expect(wordAt(words, "18.720").xMax).toBeGreaterThan(wordAt(words, "Valeur").xMax);
    expect(wordAt(words, "produit(s)").xMax).toBeGreaterThan(wordAt(words, "Prix").xMax);
  });

  it("prints an empty list as the head and the foot 0 produit(s) with 0 Ar, under ZANVEK and the caller's title", async () => {
    const path = documents.saveAs("vide.pdf");
    await printStockState([], { pharmacy_name: "", address: "" }, "INVENTAIRE DES MÉDICAMENTS");
    expect(pdfInfo(path).pages).toBe(1);
    const text = pdfText(path);
    expect(text).toContain("ZANVEK");
    expect(text).toContain("INVENTAIRE DES MÉDICAMENTS");
    expect(text).not.toContain("ÉTAT DU STOCK");
    expect(rowLine(text, "0 produit(s)")).toBe("0 produit(s) | 0 Ar");
    expect(documents.dialogs.at(-1)?.defaultPath).toMatch(/^Stock_\d{4}-\d\d-\d\d\.pdf$/);
  });

  it("runs a long list over pages with the head and the foot on each and the band on the first only", async () => {
    const path = documents.saveAs("long.pdf");
    const products = Array.from({ length: 60 }, (_, i) => ({ ...tablets, code: `C${String(i + 1).padStart(3, "0")}` }));
    await printStockState(products, settings);
    const pages = pdfPageTexts(path);
    expect(pages.length).toBeGreaterThan(1);
    pages.forEach((page, index) => {
      expect(page).toContain("Médicament");
      expect(rowLine(page, "60 produit(s)")).toBe("60 produit(s) | 1.123.200 Ar");
      expect(page.includes("Pharmacie Soa")).toBe(index === 0);
      expect(page).not.toMatch(/Page \d/);
    });
    expect(pages.join("")).toContain("C060");
  });

  it("resolves to null and writes nothing when the dialog is cancelled", async () => {
    documents.host.scriptSave(null);
    expect(await printStockState([tablets], settings)).toBeNull();
  });
});
