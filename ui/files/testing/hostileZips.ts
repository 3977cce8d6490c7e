// Word documents and workbooks that lie about what they hold, made from a
// few bytes for the tests of the imports: their parts written again with
// other declared sizes, a bomb of 12 GiB, a text run of 500 MiB, runs nested
// millions deep.
import * as XLSX from "@e965/xlsx";
import { xlsxBytes } from "./testFiles";
import { deflated, repeatedStream, zipOf, type ZipPart } from "./zipWriter";

const mebibyte = 1024 ** 2;

const wordParts = {
  "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
  "_rels/.rels":
    '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
};
const documentHead = '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>';
const documentTail = "</w:body></w:document>";
export const tableOf = (lines: string[][]) =>
  `<w:tbl>${lines.map((line) => `<w:tr>${line.map((text) => `<w:tc><w:p><w:r><w:t>${text}</w:t></w:r></w:p></w:tc>`).join("")}</w:tr>`).join("")}</w:tbl>`;
export const medicines = [
  ["Code", "Nom"],
  ["A1", "Aspirine"],
];

// A Word document of these parts, its document part last.
export function wordZip(document: Omit<ZipPart, "name">, options: { zip64?: boolean } = {}): Uint8Array<ArrayBuffer> {
  const parts = Object.entries(wordParts).map(([name, text]) => ({ name, ...deflated(text) }));
  return zipOf([...parts, { name: "word/document.xml", ...document }], options);
}

export const honestDocument = () => deflated(documentHead + tableOf(medicines) + documentTail);

// One run of text of 500 MiB in a table cell.
export const longTextRun = () =>
  wordZip(
    repeatedStream(
      `${documentHead}<w:tbl><w:tr><w:tc><w:p><w:r><w:t>`,
      new Uint8Array(mebibyte).fill(0x61),
      500,
      `</w:t></w:r></w:p></w:tc></w:tr></w:tbl>${documentTail}`,
    ),
  );

// A table cell holding `depth` runs one inside another, none closed, in
// some 200 bytes a million of them.
export const nestedRuns = (depth: number) =>
  wordZip(repeatedStream(`${documentHead}<w:tbl><w:tr><w:tc><w:p>`, new TextEncoder().encode("<w:r>".repeat(100_000)), depth / 100_000, documentTail));

// The parts of a workbook the spreadsheet library wrote, for writing again.
export function workbookParts(): ZipPart[] {
  const container = XLSX.CFB.read(xlsxBytes({ Feuille: medicines }), { type: "array" });
  const parts: ZipPart[] = [];
  container.FileIndex.forEach((entry: { type: number; content: Uint8Array }, i: number) => {
    if (entry.type !== 2) return;
    parts.push({ name: String(container.FullPaths[i]).replace(/^[^/]*\//, ""), ...deflated(Uint8Array.from(entry.content)) });
  });
  return parts;
}

const zeros = new Uint8Array(mebibyte);
// 12 GiB of zeros in some 12 MB.
export const bomb = () => repeatedStream("", zeros, 12 * 1024, "");


// Workbooks that both imports refuse, with their message.
export const lyingWorkbooks = [
  {
    name: "zero.xlsx",
    bytes: () => zipOf(workbookParts().map((part) => ({ ...part, declared: 0 }))),
    message: "Fichier compressé abîmé (contenu plus grand que sa taille annoncée) : enregistrez-le de nouveau depuis Excel ou LibreOffice.",
  },
  {
    name: "bombe.xlsx",
    bytes: () => zipOf([...workbookParts(), { name: "xl/media/bombe.bin", ...bomb(), declared: 1_000 }]),
    message: "Fichier compressé abîmé (contenu plus grand que sa taille annoncée) : enregistrez-le de nouveau depuis Excel ou LibreOffice.",
  },
];
