// A list laid out with section headings and merged cells, as a Word table,
// a workbook and a web page saved under a .doc name, imported on the real
// host: each heading row is left out and named, a price merged across two
// columns is stored once, under the first, and a category merged down two
// rows is given to both.
import { afterEach, expect, it } from "vitest";
import * as XLSX from "@e965/xlsx";
import { docxOfBody } from "../files/testing/testFiles";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";

afterEach(closeCatalogue);

const header = ["Code", "Nom", "Catégorie", "Prix achat", "Prix détail"];

// Word's markup: a cell with its span across and its merge down.
const wordCell = (text: string, span = 1, merge = "") =>
  `<w:tc><w:tcPr>${span > 1 ? `<w:gridSpan w:val="${span}"/>` : ""}${merge}</w:tcPr><w:p>${text && `<w:r><w:t>${text}</w:t></w:r>`}</w:p></w:tc>`;
const wordRow = (...cells: string[]) => `<w:tr>${cells.join("")}</w:tr>`;
const wordTexts = (...texts: string[]) => wordRow(...texts.map((text) => wordCell(text)));
const wordTable = `<w:tbl><w:tblGrid>${"<w:gridCol/>".repeat(5)}</w:tblGrid>${[
  wordTexts(...header),
  wordRow(wordCell("ANTALGIQUES", 5)),
  wordRow(wordCell("A01"), wordCell("Paracétamol 500 mg"), wordCell("Antalgique", 1, '<w:vMerge w:val="restart"/>'), wordCell("8000"), wordCell("200")),
  wordRow(wordCell("A02"), wordCell("Ibuprofène 400 mg"), wordCell("", 1, "<w:vMerge/>"), wordCell("1250000", 2)),
  wordRow(wordCell("SIROPS", 5)),
  wordTexts("S01", "Sirop toux", "Toux", "3000", "4500"),
].join("")}</w:tbl>`;

function workbook(): Uint8Array {
  const sheet = XLSX.utils.aoa_to_sheet([
    header,
    ["ANTALGIQUES"],
    ["A01", "Paracétamol 500 mg", "Antalgique", 8000, 200],
    ["A02", "Ibuprofène 400 mg", "", 1250000],
    ["SIROPS"],
    ["S01", "Sirop toux", "Toux", 3000, 4500],
  ]);
  sheet["!merges"] = ["A2:E2", "C3:C4", "D4:E4", "A5:E5"].map((range) => XLSX.utils.decode_range(range));
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, "Liste");
  const written: unknown = XLSX.write(book, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");
  return new Uint8Array(written);
}

const webPage =
  `<table><tr>${header.map((text) => `<th>${text}</th>`).join("")}</tr><tr><td colspan="5">ANTALGIQUES</td></tr>` +
  '<tr><td>A01</td><td>Paracétamol 500 mg</td><td rowspan="2">Antalgique</td><td>8000</td><td>200</td></tr>' +
  '<tr><td>A02</td><td>Ibuprofène 400 mg</td><td colspan="2">1250000</td></tr><tr><td colspan="5">SIROPS</td></tr>' +
  "<tr><td>S01</td><td>Sirop toux</td><td>Toux</td><td>3000</td><td>4500</td></tr></table>";

const heading = (text: string) => `intertitre « ${text} » sur toute la largeur du tableau, pas un médicament`;

it.each([
  { name: "sections.docx", bytes: () => docxOfBody(wordTable) },
  { name: "sections.xlsx", bytes: workbook },
  { name: "sections.doc", bytes: () => new TextEncoder().encode(webPage) },
])("$name: headings left out and named, a merged price once, a merged category on both rows", async ({ name, bytes }) => {
  const page = await freshCatalogue();

  const result = await page.importFile(name, bytes());

  expect(result).toMatchObject({
    added: 3,
    updated: 0,
    skipped: [
      { line: 2, reason: heading("ANTALGIQUES") },
      { line: 5, reason: heading("SIROPS") },
    ],
  });
  const stored = await page.selectRows(
    "SELECT code, name, category, purchase_price, sale_price FROM products WHERE code IN ('A01','A02','S01','ANTALGIQUES','SIROPS') ORDER BY code",
  );
  expect(stored).toEqual([
    { code: "A01", name: "Paracétamol 500 mg", category: "Antalgique", purchase_price: 8000, sale_price: 200 },
    { code: "A02", name: "Ibuprofène 400 mg", category: "Antalgique", purchase_price: 1250000, sale_price: 0 },
    { code: "S01", name: "Sirop toux", category: "Toux", purchase_price: 3000, sale_price: 4500 },
  ]);
});
