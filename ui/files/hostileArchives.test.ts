// Zipped files that lie about what they hold, made here from a few bytes:
// each is refused in French before it inflates past what it declared, and
// a valid ZIP64 file is read. Word 97 and unknown compressions are told
// what to do.
import { describe, expect, it } from "vitest";
import { importLines } from "./importLines";
import { bomb, honestDocument, longTextRun, medicines, tableOf, wordZip, workbookParts } from "./testing/hostileZips";
import { docxOfBody } from "./testing/testFiles";
import { zipOf } from "./testing/zipWriter";

const gibibyte = 1024 ** 3;
const again = (program: string) => `enregistrez-le de nouveau depuis ${program}.`;
const damaged = (what: string, program = "Word ou LibreOffice") => `Fichier compressé abîmé (${what}) : ${again(program)}`;

function read(name: string, bytes: Uint8Array<ArrayBuffer>, documents = true) {
  return importLines({ name, bytes: bytes.buffer, cellDates: true, documents });
}

describe("an archive that lies", () => {
  it.each([
    {
      name: "a document part whose own header declares more than the table of contents",
      file: "liste.docx",
      bytes: () => wordZip({ ...honestDocument(), localDeclared: 4 * gibibyte - 2 }),
      message: damaged("tailles contradictoires"),
    },
    {
      name: "a workbook whose own headers declare 4 GiB",
      file: "classeur.xlsx",
      bytes: () => zipOf(workbookParts().map((part) => ({ ...part, localDeclared: 4 * gibibyte - 2 }))),
      message: damaged("tailles contradictoires", "Excel ou LibreOffice"),
    },
    {
      name: "a workbook whose entries all declare 0 bytes",
      file: "classeur.xlsx",
      bytes: () => zipOf(workbookParts().map((part) => ({ ...part, declared: 0 }))),
      message: damaged("contenu plus grand que sa taille annoncée", "Excel ou LibreOffice"),
    },
    {
      name: "5,000 entries over one stream",
      file: "classeur.xlsx",
      bytes: () => zipOf([...workbookParts(), ...Array.from({ length: 5_000 }, (_, i) => ({ name: `x/${i}.xml`, stored: new Uint8Array(), size: 0, sameAs: 0 }))]),
      message: damaged("éléments qui se chevauchent", "Excel ou LibreOffice"),
    },
    {
      name: "a 12 GiB bomb that declares 1 kB",
      file: "classeur.xlsx",
      bytes: () => zipOf([...workbookParts(), { name: "xl/media/bombe.bin", ...bomb(), declared: 1_000 }]),
      message: damaged("contenu plus grand que sa taille annoncée", "Excel ou LibreOffice"),
    },
    {
      name: "a 12 GiB bomb that says so, in ZIP64",
      file: "liste.docx",
      bytes: () => wordZip(bomb(), { zip64: true }),
      message: "Fichier trop volumineux une fois décompressé (12 289 Mo) : un import accepte 512 Mo au plus. Découpez-le en plusieurs fichiers.",
    },
    {
      name: "one run of text of 500 MiB",
      file: "liste.docx",
      bytes: longTextRun,
      message: "Document Word abîmé : un texte ou une balise dépasse 4 Mo d’un seul tenant. Enregistrez-le de nouveau depuis Word ou LibreOffice.",
    },
    {
      name: "a part that does not inflate",
      file: "liste.docx",
      bytes: () => wordZip({ stored: new Uint8Array(64).fill(0xff), size: 100 }),
      message: damaged("contenu qui ne se décompresse pas"),
    },
    {
      name: "an unknown compression",
      file: "liste.docx",
      bytes: () => wordZip({ ...honestDocument(), method: 12 }),
      message: "Fichier compressé avec une méthode de compression non prise en charge : enregistrez-le de nouveau depuis Word ou LibreOffice.",
    },
  ])("$name is refused", async ({ file, bytes, message }) => {
    await expect(read(file, bytes())).rejects.toThrow(message);
  });
});

describe("a file in a format of its own", () => {
  const compound = () => Uint8Array.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, ...new Uint8Array(600).fill(7)]);
  it.each([
    ["liste.doc", "Document au format Word 97-2003, que l’import ne lit pas : ouvrez-le dans Word ou LibreOffice et enregistrez-le en .docx."],
    ["liste.docx", "Document Word protégé par un mot de passe ou au format Word 97-2003 : enlevez la protection et enregistrez-le en .docx depuis Word ou LibreOffice."],
    ["classeur.xls", "Classeur illisible : enregistrez-le de nouveau depuis Excel ou LibreOffice en XLSX, XLS ou CSV."],
  ])("%s is refused with what to do", async (file, message) => {
    await expect(read(file, compound())).rejects.toThrow(message);
  });
});

describe("a valid ZIP64 file", () => {
  it("is read, a Word document", async () => {
    expect(await read("liste.docx", wordZip(honestDocument(), { zip64: true }))).toEqual({ head: ["Code", "Nom"], headLine: 1, body: [["A1", "Aspirine"]], headings: [] });
  });

  it("is read, a workbook", async () => {
    expect(await read("classeur.xlsx", zipOf(workbookParts(), { zip64: true }), false)).toEqual({ head: ["Code", "Nom"], headLine: 1, body: [["A1", "Aspirine"]], headings: [] });
  });

  it("reads as the same file written plainly", async () => {
    const plain = docxOfBody(tableOf(medicines));
    expect(await read("liste.docx", new Uint8Array(plain.slice().buffer))).toEqual({ head: ["Code", "Nom"], headLine: 1, body: [["A1", "Aspirine"]], headings: [] });
  });
});
