// @vitest-environment happy-dom
// Medicine files past the import's bounds, on the real host: refused with a
// message that states the bound and says to split the file, and nothing of
// them stored; so are files that lie about what they hold and damaged ones
// (nested past reason, a quote left open), with a message that says what to
// do. A file at the bounds is read whole.
import { afterEach, describe, expect, it } from "vitest";
import { csvOf, declaring, sheetLines, xlsxOf } from "../files/testing/oversizeFiles";
import { honestDocument, longTextRun, lyingWorkbooks, nestedRuns, wordZip } from "../files/testing/hostileZips";
import { readImportFile } from "./importFile";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";
import { chosenFile, docxBytes, docxOfBody } from "../files/testing/testFiles";

afterEach(closeCatalogue);

const tooLong = "Fichier trop long : un import accepte 40 000 lignes au plus. Découpez-le en plusieurs fichiers.";
const tooWide = "Fichier trop grand : un import accepte 1 000 000 cases (lignes × colonnes) au plus. Découpez-le en plusieurs fichiers.";
const inflated = (mb: number, limit: number) =>
  `Fichier trop volumineux une fois décompressé (${mb} Mo) : un import accepte ${limit} Mo au plus. Découpez-le en plusieurs fichiers.`;

const megabyte = 1024 * 1024;
const overLine = () => sheetLines(40_001);
const openQuote = (line: number) =>
  `Fichier CSV abîmé : le guillemet (") ouvert ligne ${line} n’est pas refermé dans les 500 caractères que peut tenir une case. ` +
  "Refermez-le ou ôtez-le dans le fichier, puis importez-le de nouveau.";
// 20,000 medicines, one of whose names opens a quote that nothing closes.
const quoteLeftOpen = (index: number) => csvOf(sheetLines(20_000).map((line, i) => (i === index ? [line[0], `"${line[1]}`] : line)));
const htmlTableOf = (lines: string[][]) =>
  new TextEncoder().encode(`<table>${lines.map((line) => `<tr>${line.map((cell) => `<td>${cell}</td>`).join("")}</tr>`).join("")}</table>`);

describe("a medicine file past a bound", () => {
  it.each([
    { name: "lignes.csv", bytes: () => csvOf(overLine()), message: tooLong },
    { name: "lignes.xlsx", bytes: () => xlsxOf(overLine()), message: tooLong },
    { name: "lignes.docx", bytes: () => docxBytes([overLine()]), message: tooLong },
    { name: "lignes.doc", bytes: () => new TextEncoder().encode(overLine().map((line) => line.join("\t")).join("\n")), message: tooLong },
    { name: "cases.csv", bytes: () => csvOf(sheetLines(10_000, 100)), message: tooWide },
    { name: "cases.doc", bytes: () => htmlTableOf(sheetLines(10_000, 100)), message: tooWide },
    {
      name: "gonfle.xlsx",
      bytes: () => declaring(xlsxOf(sheetLines(3)), "xl/worksheets/sheet1.xml", 65 * megabyte - 65_536),
      message: inflated(65, 64),
    },
    {
      name: "gonfle.docx",
      bytes: () => declaring(docxBytes([sheetLines(3)]), "word/document.xml", 600 * megabyte - 65_536),
      message: inflated(600, 512),
    },
    {
      name: "tailles.docx",
      bytes: () => wordZip({ ...honestDocument(), localDeclared: 4 * 1024 ** 3 - 2 }),
      message: "Fichier compressé abîmé (tailles contradictoires) : enregistrez-le de nouveau depuis Word ou LibreOffice.",
    },
    ...lyingWorkbooks,
    {
      name: "texte.docx",
      bytes: longTextRun,
      message: "Document Word abîmé : un texte ou une balise dépasse 4 Mo d’un seul tenant. Enregistrez-le de nouveau depuis Word ou LibreOffice.",
    },
    {
      name: "imbrique.docx",
      bytes: () => nestedRuns(8_000_000),
      message: "Document Word abîmé : ses éléments s’imbriquent sur plus de 1 000 niveaux. Enregistrez-le de nouveau depuis Word ou LibreOffice.",
    },
    { name: "guillemet.csv", bytes: () => quoteLeftOpen(1), message: openQuote(2) },
    { name: "guillemet-fin.csv", bytes: () => csvOf([["Code", "Nom"], ["A1", "Aspirine"], ["A2", '"Sirop'], ["A3", "Gel"]]), message: openQuote(3) },
    {
      name: "word97.doc",
      bytes: () => Uint8Array.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, ...new Uint8Array(600)]),
      message: "Document au format Word 97-2003, que l’import ne lit pas : ouvrez-le dans Word ou LibreOffice et enregistrez-le en .docx.",
    },
  ])("$name is refused and nothing of it stored", async ({ name, bytes, message }) => {
    const page = await freshCatalogue();
    const before = { products: await page.products(), categories: await page.selectRows("SELECT * FROM categories ORDER BY id") };
    const notices: [string, string | undefined][] = [];

    const changed = await page.importCatalogueFile(chosenFile(name, bytes()), (text, type) => notices.push([text, type]));

    expect(changed).toBe(false);
    expect(notices).toEqual([[`Import impossible : ${message}`, "error"]]);
    expect({ products: await page.products(), categories: await page.selectRows("SELECT * FROM categories ORDER BY id") }).toEqual(before);
  });
});

describe("a medicine file at the bounds", () => {
  it.each([
    { name: "limite.csv", bytes: () => csvOf(sheetLines(40_000)), rows: 40_000 },
    { name: "limite.docx", bytes: () => docxBytes([sheetLines(40_000)]), rows: 40_000 },
    { name: "cases.csv", bytes: () => csvOf(sheetLines(9_999, 100)), rows: 9_999 },
  ])("$name is read whole", async ({ name, bytes, rows }) => {
    expect(await readImportFile(chosenFile(name, bytes()))).toHaveLength(rows);
  });

  it("a Word document 997 elements deep is read", async () => {
    const runs = 990;
    const cell = (content: string) => `<w:tc><w:p>${content}</w:p></w:tc>`;
    const body = `<w:tbl><w:tr>${cell("<w:r><w:t>Code</w:t></w:r>")}</w:tr><w:tr>${cell(`${"<w:r>".repeat(runs)}<w:t>A1</w:t>${"</w:r>".repeat(runs)}`)}</w:tr></w:tbl>`;
    const rows = await readImportFile(chosenFile("profond.docx", docxOfBody(body)));
    expect(rows.map(({ row }) => row.get("Code"))).toEqual(["A1"]);
  });

  it("quoted CSV fields holding separators, line breaks and quotes, up to 500 characters, are read as typed", async () => {
    const long = "x".repeat(498);
    const text = `Code;Nom;Dosage\nA1;"Sirop; toux\nsèche";"dit ""fort"""\nA2;"${long}""";5 mg\n`;
    const rows = await readImportFile(chosenFile("guillemets.csv", text));
    expect(rows.map(({ line, row }) => [line, ...row.values()])).toEqual([
      [2, "A1", "Sirop; toux\nsèche", 'dit "fort"'],
      [3, "A2", `${long}"`, "5 mg"],
    ]);
  });
});

describe("a cell past its column's bound", () => {
  it("refuses its row, named with its line and the bound; a cell at the bound is stored", async () => {
    const page = await freshCatalogue();
    const lines = [
      ["Code", "Nom", "Prix détail"],
      ["A1", "n".repeat(501), "200"],
      ["A2", "Sirop", "1".repeat(51)],
      ["C".repeat(101), "Gel", "5"],
      ["C".repeat(100), "n".repeat(500), "1 250 000"],
    ];

    const result = await page.importFile("longues.csv", csvOf(lines));

    const tooLong = (column: string, length: number, bound: number, kind: string) =>
      `case trop longue dans la colonne « ${column} » (${length} caractères ; ${bound} au plus pour ${kind})`;
    expect(result).toMatchObject({
      added: 1,
      skipped: [
        { line: 2, reason: tooLong("Nom", 501, 500, "un texte") },
        { line: 3, reason: tooLong("Prix détail", 51, 50, "un nombre") },
        { line: 4, reason: tooLong("Code", 101, 100, "un code") },
      ],
    });
    expect(await page.selectRows("SELECT length(code) code, length(name) name, sale_price FROM products WHERE code LIKE 'CC%'")).toEqual([
      { code: 100, name: 500, sale_price: 1_250_000 },
    ]);
  });
});
