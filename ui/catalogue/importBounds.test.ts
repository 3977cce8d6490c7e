// @vitest-environment happy-dom
// Medicine files past the import's bounds, on the real host: refused with a
// message that states the bound and says to split the file, and nothing of
// them stored; so are files that lie about what they hold, with a message
// that says what to do. A file at the bounds is read whole.
import { afterEach, describe, expect, it } from "vitest";
import { csvOf, declaring, sheetLines, xlsxOf } from "../files/testing/oversizeFiles";
import { honestDocument, longTextRun, lyingWorkbooks, wordZip } from "../files/testing/hostileZips";
import { readImportFile } from "./importFile";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";
import { chosenFile, docxBytes } from "../files/testing/testFiles";

afterEach(closeCatalogue);

const tooLong = "Fichier trop long : un import accepte 40 000 lignes au plus. Découpez-le en plusieurs fichiers.";
const tooWide = "Fichier trop grand : un import accepte 1 000 000 cases (lignes × colonnes) au plus. Découpez-le en plusieurs fichiers.";
const inflated = (mb: number, limit: number) =>
  `Fichier trop volumineux une fois décompressé (${mb} Mo) : un import accepte ${limit} Mo au plus. Découpez-le en plusieurs fichiers.`;

const megabyte = 1024 * 1024;
const overLine = () => sheetLines(40_001);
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
});
