// Word files as pharmacies make them, imported on the real host: cells
// merged down and across, a table inside a cell, the header typed again, a
// field and a Symbol-font µ. The stored medicines hold what the document
// shows, each value in its own column.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, expect, it } from "vitest";
import { docxOfBody } from "../files/testing/testFiles";
import { closeCatalogue, freshCatalogue } from "./testing/catalogueHost";

afterEach(closeCatalogue);

const fixture = (name: string) => new Uint8Array(readFileSync(join(__dirname, "fixtures", name)));

const shown = ["code", "name", "generic_name", "category", "dosage", "stock", "sale_price"] as const;

async function storedAfterImport(name: string, bytes: Uint8Array) {
  const page = await freshCatalogue();
  const result = await page.importFile(name, bytes);
  const products = (await page.products()).filter((product) => product.code.startsWith("W") || product.code.startsWith("L"));
  return { result, products: products.map((product) => Object.fromEntries(shown.map((column) => [column, product[column]]))) };
}

const libreOfficeList = [
  { code: "L01-A", name: "Paracétamol 500 mg", generic_name: "Paracétamol", category: "Antalgique", dosage: "", stock: 1200, sale_price: 200 },
  { code: "L01-B", name: "Ibuprofène 400 mg", generic_name: "", category: "Antalgique", dosage: "", stock: 36, sale_price: 350 },
  { code: "L01-C", name: "Aspirine 100 mg boîte 30 Code x", generic_name: "Aspirine", category: "Antalgique", dosage: "", stock: 50, sale_price: 150 },
  { code: "L01-D", name: "Sirop toux sèche", generic_name: "", category: "Toux", dosage: "", stock: 8, sale_price: 4500 },
];

it.each([
  ["fusions.docx", "as LibreOffice saved it"],
  ["fusions.doc", "its web page saved under a .doc name"],
])("a list with merged cells, a table in a cell and its header typed again (%s, %s)", async (name) => {
  const { result, products } = await storedAfterImport(name, fixture(name.replace(/\.doc$/, ".html")));
  expect(result).toMatchObject({ added: 4, updated: 0, skipped: [] });
  expect(products).toEqual(libreOfficeList);
});

// Word's own markup, as Word and python-docx write it.
const run = (text: string) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;
const cell = (content: string, properties = "") => `<w:tc>${properties && `<w:tcPr>${properties}</w:tcPr>`}<w:p>${content}</w:p></w:tc>`;
const row = (...cells: string[]) => `<w:tr>${cells.join("")}</w:tr>`;
const texts = (...values: string[]) => row(...values.map((value) => cell(run(value))));
const header = texts("Code", "Nom", "Nom générique", "Catégorie", "Dosage", "Stock", "Prix détail");
const field = (code: string, result: string) =>
  `<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>${code}</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>${run(result)}<w:r><w:fldChar w:fldCharType="end"/></w:r>`;
const symbolFont = '<w:rPr><w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/></w:rPr>';
// µ as a symbol, as the font's "m" typed, and as Word's private-use code for it.
const micro = `<w:r>${symbolFont}<w:sym w:font="Symbol" w:char="F06D"/></w:r>`;
const typedMicro = `<w:r>${symbolFont}<w:t>m</w:t></w:r>`;
const privateMicro = `<w:r>${symbolFont}<w:t>\uF06D</w:t></w:r>`;
const nested = `<w:tbl>${texts("boîte", "10")}</w:tbl><w:p/>`;

const wordList = `<w:tbl><w:tblGrid>${"<w:gridCol/>".repeat(7)}</w:tblGrid>${[
  header,
  row(cell(run("W01-A")), cell(run("Ventoline")), cell(run("Salbutamol")), cell(run("Asthme"), '<w:vMerge w:val="restart"/>'), cell(run("100 ") + micro + run("g")), cell(run("12")), cell(run("9000"))),
  row(cell(run("W02-B")), cell(run("Seretide diskus"), '<w:gridSpan w:val="2"/>'), cell("", "<w:vMerge/>"), cell(run("50 ") + micro + run("g")), cell(`<w:fldSimple w:instr=" = 2 + 3 ">${run("5")}</w:fldSimple>`), cell(field(" = 100 * 250 ", "25000"))),
  row(cell(run("W02-C")), cell(run("Flixotide")), cell(run("Fluticasone")), cell("", '<w:vMerge w:val="continue"/>'), cell(run("125 ") + typedMicro + run("g")), cell(run("4")), cell(run("21000"))),
  header,
  row(cell(run("W03-C")), `<w:tc><w:p>${run("Bécotide")}</w:p>${nested}</w:tc>`, cell(run("Béclométasone")), cell(run("Corticoïde")), cell(run("250 ") + privateMicro + run("g")), cell(run("3")), cell(run("18000"))),
  row(cell(run("W04-D")), cell(run("Pulmicort"), '<w:gridSpan w:val="2"/>'), cell(run("Asthme")), cell(run("200 ") + micro + run("g")), cell(run("beaucoup")), cell(run("30000"))),
].join("")}</w:tbl>`;

it("a Word list with merged cells, fields, Symbol-font µ, a table in a cell and its header typed again; a row left out named by its line in the table", async () => {
  const { result, products } = await storedAfterImport("liste.docx", docxOfBody(`<w:p>${run("Commande")}</w:p>${wordList}`));
  expect(result).toMatchObject({ added: 4, updated: 0, skipped: [{ line: 7, reason: "« beaucoup » n’est pas un nombre lisible (colonne « Stock »)" }] });
  expect(products).toEqual([
    { code: "W01-A", name: "Ventoline", generic_name: "Salbutamol", category: "Asthme", dosage: "100 µg", stock: 12, sale_price: 9000 },
    { code: "W02-B", name: "Seretide diskus", generic_name: "", category: "Asthme", dosage: "50 µg", stock: 5, sale_price: 25000 },
    { code: "W02-C", name: "Flixotide", generic_name: "Fluticasone", category: "Asthme", dosage: "125 µg", stock: 4, sale_price: 21000 },
    { code: "W03-C", name: "Bécotide boîte 10", generic_name: "Béclométasone", category: "Corticoïde", dosage: "250 µg", stock: 3, sale_price: 18000 },
  ]);
});
