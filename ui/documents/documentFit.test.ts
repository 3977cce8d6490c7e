// Every document drawn from a real pharmacy's hardest data, read back word by
// word: everything on the paper, nothing printed over anything else.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { printPayslip, type PayslipItem } from "./payslip";
import {
  overlappingWords,
  pdfInfo,
  pdfPageTexts,
  pdfText,
  pdfWords,
  wordAt,
  wordsFrom,
  wordsOutside,
  writePageImages,
  type PrintableBox,
  type WordBox,
} from "../testing/pdfReadBack";
import { printableText } from "./printableText";
import { printInvoiceA4, printThermalTicket, type ReceiptLine, type ReceiptSale } from "./receipts";
import { printStockState } from "./stockState";
import { printTableReport } from "./tableReport";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const footerLines = [
  "Merci de votre confiance.",
  "Les médicaments délivrés ne sont ni repris ni échangés, sauf erreur de notre part constatée au comptoir le jour même.",
  "Ouvert du lundi au samedi, 8 h – 19 h",
  "Garde : voir le planning affiché",
  "Dès 10\u202F000 Ar \u2192 paiement mobile",
];

const settings = {
  pharmacy_name: "Pharmacie Fanantenana Andohalo Antananarivo",
  legal_name: "FANANTENANA PHARMA SARL\nau capital de 10.000.000 Ar\nRCS Antananarivo 2019 B 00123",
  address: "Lot II A 12 Bis Andohalo\nFokontany Andohalo\n101 Antananarivo",
  phone: "034 11 222 33 / 032 44 555 66",
  nif: "4001234567",
  stat: "47732112019001234",
  receipt_footer: footerLines.join("\n"),
  payslip_footer: "Arrêté le présent bulletin à la somme nette indiquée ci-dessus.\nPayé par virement bancaire.\nDouble remis au salarié\u2009; original conservé.",
};

const client = { name: "Rasoanirina Hérilalaina Fanomeza" };
const syrup: ReceiptLine = { product_name: "Sirop pédiatrique \u2265 6 ans \u2192 125\u202Fml", quantity: 234, sale_unit: "Comprimé", unit_price: 200, total: 46800 };
const expensive: ReceiptLine = { product_name: "Enoxaparine 4000 UI", quantity: 12, sale_unit: "Plaquette", unit_price: 1250000, total: 15000000 };
const sale: ReceiptSale = { reference: "VTE-M1-HARD", date: "2025-03-14", subtotal: 15046800, discount: 0, total: 15046800, paid: 15000000, payment_method: "Mobile Money" };

const invoiceLines = Array.from({ length: 19 }, (_, i) => (i === 0 ? syrup : { ...expensive, product_name: `Enoxaparine 4000 UI lot ${i}` }));
const invoiceSale = { ...sale, total: 18 * 15000000 + 46800, subtotal: 18 * 15000000 + 46800, paid: 200000000 };

const payslip = {
  period: "2025-03",
  pay_date: "2025-03-31",
  reference: "PAY-202503-ABC123",
  base_salary: 1250000,
  use_cnaps: 1,
  cnaps_employee: 12500,
  use_ostie: 1,
  ostie_employee: 12500,
  use_irsa: 1,
  irsa: 187500,
  gross_salary: 1610000,
  taxable_salary: 1585000,
  total_deductions: 292500,
  net_salary: 1317500,
  cnaps_employer: 162500,
  ostie_employer: 62500,
};
const employee = {
  employee_code: "PH/2025/012",
  last_name: "Rasoanirina",
  first_name: "Hérilalaina Fanomeza",
  job_title: "Responsable des achats, de la gestion des stocks et de la pharmacovigilance",
  contract_type: "CDI",
  cnaps_number: "CN-0123456789",
  ostie_number: "OS-0123456789",
};
// With the base salary and three withholdings, fifteen rows: the totals grid
// would start 7 mm under them and run past the page's bottom margin.
const payItems: PayslipItem[] = [
  ...Array.from({ length: 6 }, (_, i) => ({ field_type: "earning", label: `Prime de garde n° ${i + 1}`, amount: 60000 })),
  ...Array.from({ length: 5 }, (_, i) => ({ field_type: "deduction", label: `Avance sur salaire \u2212 échéance ${i + 1}`, amount: 16000 })),
];

const stockProduct = {
  code: "SIR-125",
  name: syrup.product_name,
  category: "Pédiatrie \u2192 sirops",
  batch_number: "L2301/A",
  expiry_date: "2026-09-30",
  purchase_unit: "Carton",
  sub_unit: "Boîte",
  sale_unit: "Flacon",
  sub_per_purchase: 12,
  detail_per_sub: 10,
  purchase_price: 1250000,
  sale_price: 12500,
  stock: 1234,
};

const dutyRows = Array.from({ length: 12 }, (_, i) => [
  "Hebdomadaire",
  `0${(i % 9) + 1}/03/2025`,
  `0${(i % 9) + 1}/04/2025`,
  "08:00–08:00",
  i === 11 ? "Non affecté \u2192 à confirmer" : "Rasoanirina Hérilalaina Fanomeza Andriamanantena",
  "Planifiée",
]);

interface FittedDocument {
  name: string;
  print: () => Promise<string | null>;
  // The text area of the paper: every word stays inside it.
  box: (width: number, height: number) => PrintableBox;
  // Texts holding signs the standard faces lack, as printed.
  shows: string[];
}

const a4Box = (width: number, height: number): PrintableBox => ({ left: 14, top: 5, right: width - 14, bottom: height - 8 });
const ticketBox = (margin: number) => (width: number, height: number): PrintableBox => ({ left: margin, top: 0, right: width - margin, bottom: height - margin });

const syrupPrinted = "Sirop pédiatrique ? 6 ans ? 125 ml";

const fitted: FittedDocument[] = [
  {
    name: "ticket-58",
    print: () => printThermalTicket(sale, [expensive, syrup], client, settings, 58),
    box: ticketBox(3),
    shows: [syrupPrinted, "Dès 10 000 Ar ? paiement mobile"],
  },
  {
    name: "ticket-80",
    print: () => printThermalTicket(sale, [expensive, syrup], client, settings, 80),
    box: ticketBox(4),
    shows: [syrupPrinted, "Dès 10 000 Ar ? paiement mobile"],
  },
  { name: "facture", print: () => printInvoiceA4(invoiceSale, invoiceLines, client, settings), box: a4Box, shows: [syrupPrinted] },
  {
    name: "bulletin",
    print: () => printPayslip(payslip, employee, payItems, settings),
    box: a4Box,
    shows: ["Avance sur salaire - échéance 1", "Double remis au salarié ; original conservé."],
  },
  // The closing text of five lines, one of them wrapped, reaches the signature.
  {
    name: "bulletin-cloture-longue",
    print: () => printPayslip(payslip, employee, [], { ...settings, payslip_footer: settings.receipt_footer }),
    box: a4Box,
    shows: ["Dès 10 000 Ar ? paiement mobile"],
  },
  {
    name: "etat-du-stock",
    print: () => printStockState([stockProduct, { ...stockProduct, code: "SIR-126", stock: -3 }], settings),
    box: a4Box,
    shows: [syrupPrinted, "Pédiatrie ? sirops"],
  },
  {
    name: "inventaire",
    print: () => printStockState(Array.from({ length: 30 }, () => stockProduct), settings, "INVENTAIRE DES MÉDICAMENTS"),
    box: a4Box,
    shows: [syrupPrinted],
  },
  {
    name: "planning-de-garde",
    print: () => printTableReport("PLANNING DES PHARMACIES DE GARDE", ["Période", "Du", "Au", "Horaires", "Responsable", "Statut"], dutyRows, settings),
    box: a4Box,
    shows: ["Non affecté ? à confirmer"],
  },
];

async function printed(document: FittedDocument): Promise<{ path: string; words: WordBox[] }> {
  const path = documents.saveAs(`${document.name}.pdf`);
  expect(await document.print()).toBe(path);
  return { path, words: pdfWords(path) };
}

describe("documents with a real pharmacy's data", () => {
  it.each(fitted)("$name: every word on the paper's printable part, none over another", async (document) => {
    const { path, words } = await printed(document);
    writePageImages(path, document.name);
    const { width, height } = pdfInfo(path);
    expect(words.length).toBeGreaterThan(20);
    const where = (word: WordBox) => `${word.text} (page ${word.page}, x ${word.xMin.toFixed(1)}–${word.xMax.toFixed(1)}, y ${word.yMin.toFixed(1)}–${word.yMax.toFixed(1)})`;
    expect(wordsOutside(words, document.box(width, height)).map(where)).toEqual([]);
    expect(overlappingWords(words)).toEqual([]);
    const text = pdfText(path);
    for (const shown of document.shows) expect(text).toContain(shown);
  });
});

function lineOf(words: readonly WordBox[], anchor: WordBox): string {
  return words
    .filter((word) => word.page === anchor.page && Math.abs(word.yMax - anchor.yMax) < 0.3)
    .map((word) => word.text)
    .join(" ");
}

describe("the thermal ticket", () => {
  it("wraps the name, the legal name, the address and the client, and sets NIF and STAT apart on 58 mm", async () => {
    const { path, words } = await printed(fitted[0]);
    const text = pdfText(path);
    expect(lineOf(words, wordAt(words, "NIF:"))).toBe("NIF: 4001234567");
    expect(lineOf(words, wordAt(words, "STAT:"))).toBe("STAT: 47732112019001234");
    for (const word of ["Pharmacie", "Fanantenana", "Andohalo", "Antananarivo", "RCS", "00123", "Fokontany", "Rasoanirina", "Fanomeza"]) {
      expect(words.some((candidate) => candidate.text === word)).toBe(true);
    }
    expect(text).toContain("Client: Rasoanirina Hérilalaina");
  });

  it.each([
    { document: fitted[0], margin: 3 },
    { document: fitted[1], margin: 4 },
  ])("$document.name: a total that would touch its quantity goes under it, on the right; the paper ends under the last line", async ({ document, margin }) => {
    const { path, words } = await printed(document);
    const quantity = wordAt(words, "Plaquette");
    const lineTotal = wordAt(words, "15.000.000");
    const { width, height } = pdfInfo(path);
    if (width === 58) expect(lineTotal.yMax - quantity.yMax).toBeCloseTo(3.5, 1);
    else expect(lineTotal.yMax).toBeCloseTo(quantity.yMax, 1);
    expect(lineOf(words, lineTotal).endsWith("15.000.000 Ar")).toBe(true);
    expect(Math.max(...words.filter((word) => word.yMax === lineTotal.yMax).map((word) => word.xMax))).toBeCloseTo(width - margin, 0);
    const last = wordAt(words, "ligne");
    expect(Math.max(...words.map((word) => word.yMax))).toBe(last.yMax);
    expect(last.yMax).toBeLessThan(height - margin);
  });
});

describe("the A4 documents", () => {
  it("moves the invoice's paid and remaining amounts off the footers, keeps amounts and quantities on one line and prints the whole footer", async () => {
    const { path, words } = await printed(fitted[2]);
    const pages = pdfPageTexts(path);
    expect(pages).toHaveLength(2);
    expect(pages[0]).toContain("Enoxaparine 4000 UI lot 18");
    expect(pages[1]).toContain("Montant payé : 200.000.000 Ar");
    expect(pages[1]).toContain("Reste à payer : 70.046.800 Ar");
    for (const row of ["1.250.000 Ar", "12 Plaquette", "15.000.000 Ar", "234 Comprimé"]) expect(pages[0]).toContain(row);
    // Every amount and its unit on the same line.
    for (const unit of words.filter((word) => word.text === "Ar" || word.text === "Plaquette")) {
      expect(lineOf(words, unit)).toMatch(/\d/);
    }
    // Wrapped over the lines above the page number, which keeps its place.
    const footer = wordsFrom(words, wordAt(words, "Merci", 1)).map((word) => word.text);
    expect(footer.join(" ").replaceAll("\u00A0", " ")).toBe(`${printableText(footerLines.join(" ")).replaceAll("\u00A0", " ")} Page 1/2`);
    expect(wordAt(words, "1/2").yMax).toBeCloseTo(wordAt(words, "Page", 1).yMax, 1);
    expect(wordAt(words, "1/2").xMax).toBeCloseTo(196, 0);
  });

  it("keeps the payslip's totals grid on one page, cuts the job title at its box and proposes a file name without a separator", async () => {
    const { path, words } = await printed(fitted[3]);
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("Bulletin_PH_2025_012_2025-03.pdf");
    const pages = pdfPageTexts(path);
    expect(pages).toHaveLength(2);
    for (const label of ["Salaire brut", "Base imposable IRSA", "Total retenues", "NET À PAYER", "Payé par virement bancaire."]) {
      expect(pages[1]).toContain(label);
    }
    // The job title's column ends before "N° CNaPS" at x 110.
    const fonction = wordAt(words, "Fonction");
    const titleWords = words.filter((word) => word.page === 1 && Math.abs(word.yMax - fonction.yMax) < 0.3 && word.xMin < 110);
    const title = titleWords.map((word) => word.text).join(" ");
    expect(title.startsWith("Fonction : Responsable des achats")).toBe(true);
    expect(title.endsWith("…")).toBe(true);
    expect(Math.max(...titleWords.map((word) => word.xMax))).toBeLessThan(wordAt(words, "N°").xMin - 2);
    expect(pdfText(path)).toContain("Avance sur salaire - échéance 1");
  });
});
