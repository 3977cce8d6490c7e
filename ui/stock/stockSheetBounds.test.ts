// Stock sheets past the import's bounds, on the real host: refused with a
// message that states the bound and says to split the file, and nothing of
// them stored; so are workbooks that lie about what they hold and a CSV
// whose quote is left open. A heading row, and a row with a cell past its
// column's bound, are left out and named.
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import * as XLSX from "@e965/xlsx";
import { csvOf, declaring, sheetLines, xlsxOf } from "../files/testing/oversizeFiles";
import { lyingWorkbooks } from "../files/testing/hostileZips";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost;

beforeEach(async () => {
  host = await startTestHost();
});

afterEach(async () => {
  await host.close();
});

const split = "Découpez-le en plusieurs fichiers.";
const megabyte = 1024 * 1024;

it.each([
  { name: "lignes.csv", bytes: () => csvOf(sheetLines(40_001)), message: `Fichier trop long : un import accepte 40 000 lignes au plus. ${split}` },
  { name: "lignes.xlsx", bytes: () => xlsxOf(sheetLines(40_001)), message: `Fichier trop long : un import accepte 40 000 lignes au plus. ${split}` },
  {
    name: "cases.csv",
    bytes: () => csvOf(sheetLines(10_000, 100)),
    message: `Fichier trop grand : un import accepte 1 000 000 cases (lignes × colonnes) au plus. ${split}`,
  },
  {
    name: "gonfle.xlsx",
    bytes: () => declaring(xlsxOf(sheetLines(3)), "xl/worksheets/sheet1.xml", 65 * megabyte - 65_536),
    message: `Fichier trop volumineux une fois décompressé (65 Mo) : un import accepte 64 Mo au plus. ${split}`,
  },
  {
    name: "guillemet.csv",
    bytes: () => csvOf(sheetLines(20_000).map((line, i) => (i === 3 ? [line[0], `"${line[1]}`] : line))),
    message:
      `Fichier CSV abîmé : le guillemet (") ouvert ligne 4 n’est pas refermé dans les 500 caractères que peut tenir une case. ` +
      "Refermez-le ou ôtez-le dans le fichier, puis importez-le de nouveau.",
  },
  ...lyingWorkbooks,
])("$name is refused and nothing of it stored", async ({ name, bytes, message }) => {
  vi.resetModules();
  const { selectRows } = await import("../db/access");
  const { importStockSheet } = await import("./inventoryData");
  const before = await selectRows("SELECT * FROM products ORDER BY id");

  await expect(importStockSheet(new File([bytes()], name))).rejects.toThrow(message);

  expect(await selectRows("SELECT * FROM products ORDER BY id")).toEqual(before);
});

it("leaves out a heading row and a row with an overlong cell, naming them, and stores the others", async () => {
  vi.resetModules();
  const { selectRows } = await import("../db/access");
  const { importStockSheet } = await import("./inventoryData");
  const sheet = XLSX.utils.aoa_to_sheet([
    ["Code", "Nom", "Catégorie", "Stock"],
    ["ANTALGIQUES"],
    ["T-1", "Paracétamol", "Antalgique", 10],
    ["T-2", "Ibuprofène", "", 4],
    ["T-3", "Aspirine", "x".repeat(501), 2],
  ]);
  sheet["!merges"] = ["A2:D2", "C3:C4"].map((range) => XLSX.utils.decode_range(range));
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, "Stock");
  const written: unknown = XLSX.write(book, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");

  const counts = await importStockSheet(new File([written], "stock.xlsx"));

  expect(counts).toMatchObject({
    added: 2,
    leftOut: [
      { line: 2, reason: "intertitre « ANTALGIQUES » sur toute la largeur du tableau, pas un médicament" },
      { line: 5, reason: "case trop longue dans la colonne « Catégorie » (501 caractères ; 500 au plus pour un texte)" },
    ],
  });
  expect(await selectRows("SELECT code, category, stock FROM products WHERE code LIKE 'T-%' ORDER BY code")).toEqual([
    { code: "T-1", category: "Antalgique", stock: 10 },
    { code: "T-2", category: "Antalgique", stock: 4 },
  ]);
});
