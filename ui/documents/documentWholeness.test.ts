// What a document must never lose, read back from the saved file: the whole
// legal identity and footer, whole table rows on each page, the net pay on a
// page that names the employee, a ticket cut under its last line, and
// quantities written like amounts.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { printPayslip, type PayslipItem } from "./payslip";
import { pdfInfo, pdfPageTexts, pdfText, pdfWords, wordAt, wordsFrom, type WordBox } from "../testing/pdfReadBack";
import { printInvoiceA4, printThermalTicket, type ReceiptLine, type ReceiptSale } from "./receipts";
import { printStockState } from "./stockState";
import { printTableReport } from "./tableReport";
import type { StockProduct } from "./stockStateRows";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const nif = "NIF: 4001234567 délivré le 12/03/2019 par la Direction régionale des impôts d’Analamanga";
const stat = "STAT: 47730 31 2019 0 01234 délivré par INSTAT Atsimondrano le 14/03/2019";
const footer =
  "Les médicaments délivrés ne sont ni repris ni échangés, sauf erreur de notre part constatée au comptoir le jour même. Conservez ce document pour toute réclamation.";

const settings = {
  pharmacy_name: "Pharmacie Fanantenana",
  address: "Lot II A 12 Bis Andohalo, 101 Antananarivo",
  phone: "034 11 222 33",
  nif: nif.slice("NIF: ".length),
  stat: stat.slice("STAT: ".length),
  receipt_footer: footer,
  payslip_footer: footer,
};

// The words of a text, as pdftotext splits them.
const wordsOf = (text: string) => text.split(" ");

// The text of as many words as `count` from `first` on, in reading order.
function printedRun(words: readonly WordBox[], first: WordBox, count: number): string {
  return wordsFrom(words, first)
    .slice(0, count)
    .map((word) => word.text)
    .join(" ");
}

const line = (name: string, quantity: number, unit: string): ReceiptLine => ({ product_name: name, quantity, sale_unit: unit, unit_price: 1200, total: 1200 * quantity });
const saleLines = [line("Sérum physiologique en vrac", 2.5, "Litre"), ...Array.from({ length: 24 }, (_, i) => line(`Amoxicilline 500 mg gélules n° ${i + 1}`, 3, "Boîte"))];
const sale: ReceiptSale = { reference: "VTE-LONG", date: "2025-03-14", subtotal: 93000, discount: 0, total: 93000, paid: 93000, payment_method: "Espèces" };

describe("the A4 header and footers", () => {
  it("print the whole NIF, STAT and footer on every page, NIF and STAT each on its own line, the page number in its place", async () => {
    const path = documents.saveAs("facture-identite.pdf");
    await printInvoiceA4(sale, saleLines, null, settings);
    const words = pdfWords(path);
    const { pages } = pdfInfo(path);
    expect(pages).toBe(2);

    const nifWord = wordAt(words, "NIF:");
    const statWord = wordAt(words, "STAT:");
    expect(printedRun(words, nifWord, wordsOf(nif).length)).toBe(nif);
    expect(printedRun(words, statWord, wordsOf(stat).length)).toBe(stat);
    expect(statWord.yMax - nifWord.yMax).toBeGreaterThan(3);
    expect(statWord.xMin).toBeCloseTo(14, 0);
    // The title and everything under it moved down with the band.
    expect(wordAt(words, "FACTURE").yMin).toBeGreaterThan(statWord.yMax + 5);
    expect(wordAt(words, "Référence").yMin).toBeGreaterThan(wordAt(words, "FACTURE").yMax + 5);

    for (let page = 1; page <= pages; page += 1) {
      const number = wordAt(words, `${page}/${pages}`, page);
      expect(number.xMax).toBeCloseTo(196, 0);
      expect(number.yMax).toBeGreaterThan(287);
      expect(number.yMax).toBeLessThan(289);
      const first = wordAt(words, "Les", page);
      expect(printedRun(words, first, wordsOf(footer).length + 2)).toBe(`${footer} Page ${page}/${pages}`);
      // Nothing of the table runs into the footer's first line.
      const tableBottom = Math.max(...words.filter((word) => word.page === page && word.yMax < first.yMin).map((word) => word.yMax));
      expect(first.yMin - tableBottom).toBeGreaterThan(1);
    }
    expect(pdfText(path)).not.toContain("…");
  });
});

// Names and stocks that take two or three lines in their cells, in rows of
// changing height: a page break falls inside a row unless rows are kept whole.
const stockProducts: StockProduct[] = Array.from({ length: 90 }, (_, i) => ({
  code: `P${String(i + 1).padStart(4, "0")}`,
  name: `Médicament ${i + 1} ${"solution injectable flacon multidose ".repeat((i % 3) + 1)}`.trim(),
  ...{ category: "Anti-infectieux", batch_number: `L${i}`, expiry_date: "2026-09-30", purchase_price: 8000, sale_price: 200 },
  ...{ purchase_unit: "Boîte", sub_unit: "Plaquette", sale_unit: "Comprimé", sub_per_purchase: 10, detail_per_sub: 10 },
  stock: 9400 + (i % 7) * 11 + 2,
}));

// A plan whose first cells are row numbers, and whose names take one to three lines.
const dutyRows = stockProducts.map((product, i) => [String(product.code), "01/03/2025", "08/03/2025", "08:00–08:00", `${String(product.name)} ${"Rasoanirina ".repeat(i % 4)}`.trim(), "Planifiée"]);

describe("tables over several pages", () => {
  it.each([
    { name: "état du stock", print: () => printStockState(stockProducts, settings), head: "Code", codes: stockProducts.map((product) => String(product.code)) },
    {
      name: "inventaire",
      print: () => printStockState(stockProducts.slice(0, 60), settings, "INVENTAIRE DES MÉDICAMENTS"),
      head: "Code",
      codes: stockProducts.slice(0, 60).map((product) => String(product.code)),
    },
    {
      name: "planning",
      print: () => printTableReport("PLANNING DES PHARMACIES DE GARDE", ["Période", "Du", "Au", "Horaires", "Responsable", "Statut"], dutyRows, settings),
      head: "Période",
      codes: dutyRows.map(([code]) => code),
    },
  ])("$name: each page starts with a whole row under the repeated head, every row once", async ({ name, print, head: headText, codes }) => {
    const path = documents.saveAs(`${name}.pdf`);
    await print();
    const words = pdfWords(path);
    const { pages } = pdfInfo(path);
    expect(pages).toBeGreaterThan(2);
    for (let page = 2; page <= pages; page += 1) {
      const head = wordAt(words, headText, page);
      const below = words.filter((word) => word.page === page && word.yMin > head.yMax + 1);
      const firstLine = Math.min(...below.map((word) => word.yMax));
      const opening = below.filter((word) => Math.abs(word.yMax - firstLine) < 0.3).sort((a, b) => a.xMin - b.xMin);
      expect(opening[0]?.text, `page ${page}`).toMatch(/^P\d{4}$/);
    }
    expect(words.filter((word) => /^P\d{4}$/.test(word.text)).map((word) => word.text)).toEqual(codes);
  });
});

// The five rubrics the application seeds, each with an amount, and the three
// withholdings: nine rows with the base salary.
const seededItems: PayslipItem[] = [
  { field_type: "earning", label: "Indemnité de transport", amount: 50000 },
  { field_type: "earning", label: "Indemnité de logement", amount: 100000 },
  { field_type: "earning", label: "Prime de responsabilité", amount: 75000 },
  { field_type: "deduction", label: "Avance sur salaire", amount: 100000 },
  { field_type: "deduction", label: "Retenue pour absence", amount: 20000 },
];
const payslip = {
  ...{ period: "2025-03", pay_date: "2025-03-31", reference: "PAY-202503-ABC123", base_salary: 1250000 },
  ...{ use_cnaps: 1, cnaps_employee: 14750, use_ostie: 1, ostie_employee: 14750, use_irsa: 1, irsa: 187500 },
  ...{ gross_salary: 1475000, taxable_salary: 1445500, total_deductions: 337000, net_salary: 1138000 },
  ...{ cnaps_employer: 191750, ostie_employer: 73750 },
};
const employee = { employee_code: "A12", last_name: "Rasoanirina", first_name: "Hérilalaina", job_title: "Vendeuse", contract_type: "CDI" };
const manyItems = Array.from({ length: 16 }, (_, i) => ({ field_type: "earning", label: `Heures de garde, semaine ${i + 1}`, amount: 10000 }));

describe("the payslip", () => {
  it.each([
    { name: "nine usual rows", items: seededItems, settings: { pharmacy_name: "Pharmacie Soa", nif: "4001", stat: "4770" }, pages: 1 },
    { name: "nine usual rows under a wrapped NIF and STAT", items: seededItems, settings: { ...settings, payslip_footer: "" , receipt_footer: ""}, pages: 1 },
    { name: "nine usual rows over a two-line footer", items: seededItems, settings, pages: 2 },
    { name: "many rows", items: manyItems, settings, pages: 2 },
    { name: "more rows than a page", items: [...manyItems, ...manyItems], settings, pages: 3 },
  ])("$name: $pages page(s), the net pay on a page naming the employee, the period and the reference", async ({ name, items, settings: used, pages }) => {
    const path = documents.saveAs(`bulletin-${name}.pdf`);
    await printPayslip(payslip, employee, items, used);
    const texts = pdfPageTexts(path);
    expect(texts).toHaveLength(pages);
    const netPage = texts.find((text) => text.includes("NET À PAYER"));
    expect(netPage).toContain("1.138.000 Ar");
    expect(netPage).toContain("Rasoanirina Hérilalaina");
    expect(netPage).toContain("2025-03");
    expect(netPage).toContain("PAY-202503-ABC123");
    expect(netPage).toContain("Signature et cachet de l’employeur");
  });
});

describe("the thermal ticket", () => {
  it.each([
    { width: 58, margin: 3 },
    { width: 80, margin: 4 },
  ])("$width mm: the paper ends the margin under the last line", async ({ width, margin }) => {
    const path = documents.saveAs(`ticket-${width}.pdf`);
    await printThermalTicket(sale, saleLines.slice(0, 10), null, settings, width);
    const { height } = pdfInfo(path);
    const lowest = Math.max(...pdfWords(path).map((word) => word.yMax));
    expect(height - lowest).toBeGreaterThan(margin - 0.5);
    expect(height - lowest).toBeLessThan(margin + 1);
  });
});

describe("quantities", () => {
  it.each([
    { name: "facture", print: () => printInvoiceA4(sale, saleLines.slice(0, 2), null, settings), shown: "2,50 Litre" },
    { name: "ticket", print: () => printThermalTicket(sale, saleLines.slice(0, 2), null, settings, 80), shown: "2,50 Litre x 1.200 Ar" },
    {
      name: "stock",
      print: () => printStockState([{ code: "SER", name: "Sérum", sale_unit: "Litre", stock: 2.5 }, { code: "EAU", name: "Eau", sale_unit: "Litre", stock: 1500 }], settings),
      shown: "1.500 Litre",
    },
  ])("$name: written like amounts, \"2,5\" and never \"2.5\"", async ({ name, print, shown }) => {
    const path = documents.saveAs(`quantites-${name}.pdf`);
    await print();
    const text = pdfText(path);
    expect(text).toContain("2,50 Litre");
    expect(text).toContain(shown);
    expect(text).not.toMatch(/\b2\.5\b/);
  });
});
