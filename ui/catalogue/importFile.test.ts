// @vitest-environment happy-dom
// Import files made for real by the spreadsheet library (XLSX, CSV, DOCX) and
// by the Word template, read back as rows of (header, value) pairs.
import { describe, expect, it } from "vitest";
import { parseHtmlTable, readImportFile } from "./importFile";
import { wordTemplateBytes } from "./importTemplates";
import { importTemplateRow } from "./importFormat";
import type { ImportLine, ImportRow } from "./importRow";
import { watchedFile } from "../db/testing/dataHelpers";
import { chosenFile, docxBytes, xlsxBytes } from "./testing/testFiles";

const pairs = (rows: ImportRow[]) => rows.map((row) => [...row]);
const linePairs = (rows: ImportLine[]) => pairs(rows.map(({ row }) => row));

describe("parseHtmlTable", () => {
  it.each([
    {
      name: "first table only, header row set aside, short rows padded, empty rows dropped",
      text:
        "<p>avant</p><table><tr><th>Code</th><th> Nom </th></tr><tr><td>A<b>1</b></td></tr>" +
        "<tr><td> </td><td></td></tr><tr><td>B2</td><td>Sirop</td><td>de trop</td></tr></table>" +
        "<table><tr><th>X</th></tr><tr><td>autre</td></tr></table>",
      rows: [
        [["Code", "A1"], ["Nom", ""]],
        [["Code", "B2"], ["Nom", "Sirop"]],
      ],
    },
    { name: "a table with its header row only", text: "<table><tr><td>Code</td><td>Nom</td></tr></table>", rows: [] },
    {
      name: "lines split by TAB when the first line has one",
      text: "Code\tNom\n\n  A1\t Aspirine ;500 \nB2",
      rows: [
        [["Code", "A1"], ["Nom", "Aspirine ;500"]],
        [["Code", "B2"], ["Nom", ""]],
      ],
    },
    {
      name: "otherwise split by ';', a TAB line then being one cell",
      text: "Code;Nom\r\nA1\tAspirine\nB2;Sirop;x;y",
      rows: [
        [["Code", "A1\tAspirine"], ["Nom", ""]],
        [["Code", "B2"], ["Nom", "Sirop"]],
      ],
    },
    { name: "one non-empty line", text: "\n  Code;Nom  \n\n", rows: [] },
  ])("$name", ({ text, rows }) => {
    expect(pairs(parseHtmlTable(text))).toEqual(rows);
  });

  it("keeps one pair per header, the later cell winning", () => {
    expect(pairs(parseHtmlTable("<table><tr><td>Lot</td><td>Nom</td><td>Lot</td></tr><tr><td>1</td><td>N</td><td>2</td></tr></table>"))).toEqual([
      [["Lot", "2"], ["Nom", "N"]],
    ]);
  });
});

describe("readImportFile", () => {
  it("reads the first sheet of an XLSX file with typed cells and local dates, each row with its line", async () => {
    const bytes = xlsxBytes({
      Premier: [
        ["Code", "Prix", "Date péremption", "Ordonnance", "Vide"],
        ["A1", 4.5, { t: "n", v: 46752, z: "dd/mm/yyyy" }, true, ""],
        [],
        ["", "", "", "", ""],
        ["B2", "texte", "31/12/2027", false],
      ],
      Second: [["Code"], ["ignoré"]],
    });
    const lines = await readImportFile(chosenFile("stock.XLSX", bytes));
    expect(lines.map(({ line }) => line)).toEqual([2, 5]);
    const [first, second] = lines.map(({ row }) => row);
    expect([...first.keys()]).toEqual(["Code", "Prix", "Date péremption", "Ordonnance", "Vide"]);
    expect(first.get("Prix")).toBe(4.5);
    expect(first.get("Ordonnance")).toBe(true);
    const expiry = first.get("Date péremption");
    expect(expiry).toBeInstanceOf(Date);
    if (!(expiry instanceof Date)) return;
    expect([expiry.getFullYear(), expiry.getMonth() + 1, expiry.getDate()]).toEqual([2027, 12, 31]);
    expect([...second]).toEqual([
      ["Code", "B2"],
      ["Prix", "texte"],
      ["Date péremption", "31/12/2027"],
      ["Ordonnance", false],
      ["Vide", ""],
    ]);
  });

  it.each([
    { name: "an empty first sheet", bytes: () => xlsxBytes({ Vide: [], Plein: [["Code"], ["A"]] }) },
    { name: "a header row only", bytes: () => xlsxBytes({ Feuille: [["Code", "Nom"]] }) },
  ])("gives no row for $name", async ({ bytes }) => {
    expect(await readImportFile(chosenFile("f.xlsx", bytes()))).toEqual([]);
  });

  it.each([
    { name: "a title row", above: ["Liste des médicaments"], header: "Liste des médicaments" },
    { name: "a blank row", above: [], header: "" },
  ])("takes $name above the headers as the header row", async ({ above, header }) => {
    const rows = await readImportFile(chosenFile("f.xlsx", xlsxBytes({ F: [above, ["Code", "Nom"], ["A1", "Aspirine"]] })));
    expect(rows.map(({ line }) => line)).toEqual([2, 3]);
    expect(rows.every(({ row }) => row.has(header) && !row.has("Code"))).toBe(true);
  });

  it.each([
    {
      name: "UTF-8 with its byte-order mark, as the export writes it",
      bytes: new TextEncoder().encode("\uFEFFCode;Catégorie;Prix\nA1;Antalgique;4,5"),
      file: "stock.csv",
      expected: [["Code", "A1"], ["Catégorie", "Antalgique"], ["Prix", "4,5"]],
    },
    {
      name: "Windows-1252 without a byte-order mark, under an .XLS name",
      bytes: Uint8Array.from([..."Code;Cat\xe9gorie;Unit\xe9 d\xe9tail\nA1;\xc9preuve;Comprim\xe9"].map((c) => c.charCodeAt(0))),
      file: "STOCK.XLS",
      expected: [["Code", "A1"], ["Catégorie", "Épreuve"], ["Unité détail", "Comprimé"]],
    },
    {
      name: "a sep= line and quoted fields",
      bytes: new TextEncoder().encode('sep=|\nCode|Nom\nA1|"Sirop | ""fort""\nlong"'),
      file: "f.csv",
      expected: [["Code", "A1"], ["Nom", 'Sirop | "fort"\nlong']],
    },
  ])("reads CSV: $name", async ({ bytes, file, expected }) => {
    expect(linePairs(await readImportFile(chosenFile(file, bytes)))).toEqual([expected]);
  });

  it("reads the first table of a DOCX file, not its paragraphs, each row with its line in the table", async () => {
    const bytes = docxBytes([
      "Titre du document",
      [["Code", "Nom"], ["A1", "Aspirine é"], ["", ""], ["B2"]],
      [["Autre"], ["ignoré"]],
    ]);
    const rows = await readImportFile(chosenFile("liste.Docx", bytes));
    expect(rows.map(({ line }) => line)).toEqual([2, 4]);
    expect(linePairs(rows)).toEqual([
      [["Code", "A1"], ["Nom", "Aspirine é"]],
      [["Code", "B2"], ["Nom", ""]],
    ]);
  });

  it("gives no row for a DOCX whose medicines are paragraphs", async () => {
    const bytes = docxBytes(["Code;Nom", "A1;Aspirine", "B2;Sirop"]);
    expect(await readImportFile(chosenFile("liste.docx", bytes))).toEqual([]);
  });

  it("passes on the converter's error for a damaged DOCX", async () => {
    await expect(readImportFile(chosenFile("abime.docx", "pas un zip"))).rejects.toBeTruthy();
  });

  it("reads the Word template as one row of the 21 headers, texts only", async () => {
    const rows = await readImportFile(chosenFile("MODELE_IMPORT_MEDICAMENTS_WORD.doc", wordTemplateBytes()));
    expect(linePairs(rows)).toEqual([importTemplateRow.map(([header, value]) => [header, String(value)])]);
  });

  it.each(["catalogue.csv", "catalogue.xlsx", "liste.docx", "liste.doc"])(
    "refuses %s over 20 Mo before reading a byte of it",
    async (name) => {
      const file = watchedFile(name, 50 * 1024 * 1024);
      await expect(readImportFile(file)).rejects.toThrow("Fichier trop volumineux (50 Mo) : un import accepte 20 Mo au plus.");
      expect(file.reads).toBe(0);
    },
  );

  it("reads a .doc of delimited text, invalid bytes replaced", async () => {
    const bytes = Uint8Array.from([...new TextEncoder().encode("\uFEFFCode\tNom\nA1\tAspirine"), 0xff]);
    expect(linePairs(await readImportFile(chosenFile("liste.doc", bytes)))).toEqual([[["Code", "A1"], ["Nom", "Aspirine\uFFFD"]]]);
  });
});
