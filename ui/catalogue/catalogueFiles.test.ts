// The three files the page writes: the CSV export and the two templates.
import * as XLSX from "@e965/xlsx";
import { describe, expect, it } from "vitest";
import { catalogueCsvBytes, catalogueCsvText } from "./catalogueCsv";
import { importProgressText, importSummary } from "./catalogueFiles";
import { importTemplateRow } from "./importFormat";
import { excelTemplateBytes, wordTemplateBytes, wordTemplateHtml } from "./importTemplates";
import type { ProductRow } from "./productRow";
import { sampleProduct } from "./testing/sampleProduct";

const header =
  "Code;Nom;Nom générique;Catégorie;Forme;Dosage;Conditionnement achat;Sous-conditionnement;Unité détail;Sous-conditionnements par achat;Détails par sous-conditionnement;Prix achat;Prix détail;Prix sous-conditionnement;Prix conditionnement;Stock en détail;Stock lisible;Stock minimum;Lot;Date péremption";

describe("the CSV export", () => {
  it("is the byte-order mark and the header line for an empty catalogue", () => {
    expect([...catalogueCsvBytes([]).slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(catalogueCsvBytes([]))).toBe(header);
  });

  it.each([
    { changes: {}, line: "MED-001;Paracétamol 500 mg;;Antalgique;;;Boîte;Plaquette;Comprimé;10;10;8000;200;0;0;450;4 Boîte + 5 Plaquette;100;LOT-PARA-01;2027-12-31" },
    {
      changes: { name: 'Sirop "fort"; 125', generic_name: "a, b", sub_unit: "", sub_per_purchase: 1, detail_per_sub: 50, stock: 0.25, category: null },
      line: 'MED-001;"Sirop ""fort""; 125";a, b;;;;Boîte;;Comprimé;1;50;8000;200;0;0;0.25;0,25 Comprimé;100;LOT-PARA-01;2027-12-31',
    },
    {
      changes: { name: "=HYPERLINK(\"http://x\")", generic_name: "+33 cmd", category: "@SUM(A1)", form: "-x", dosage: "ligne\rsuite", stock: -3 },
      line: 'MED-001;"\'=HYPERLINK(""http://x"")";\'+33 cmd;\'@SUM(A1);\'-x;"ligne\rsuite";Boîte;Plaquette;Comprimé;10;10;8000;200;0;0;-3;0 Comprimé;100;LOT-PARA-01;2027-12-31',
    },
  ] satisfies { changes: Partial<ProductRow>; line: string }[])("writes $changes", ({ changes, line }) => {
    expect(catalogueCsvText([{ ...sampleProduct, ...changes }])).toBe(`${header}\n${line}`);
  });
});

describe("the Excel template", () => {
  it("holds the one sheet Médicaments with the headers and the sample row", () => {
    const workbook = XLSX.read(excelTemplateBytes(), { type: "array" });
    expect(workbook.SheetNames).toEqual(["Médicaments"]);
    const sheet = workbook.Sheets["Médicaments"];
    expect(sheet["!ref"]).toBe("A1:U2");
    expect(XLSX.utils.sheet_to_json(sheet, { header: 1, raw: true, defval: "" })).toEqual([
      importTemplateRow.map(([headerText]) => headerText),
      importTemplateRow.map(([, value]) => value),
    ]);
    expect(sheet.Q2).toMatchObject({ t: "n", v: 4.5 });
    expect(sheet.T2).toMatchObject({ t: "s", v: "2027-12-31" });
  });
});

describe("the Word template", () => {
  it("is one line of HTML with the heading, the note and the two rows", () => {
    const html = wordTemplateHtml();
    expect(html.startsWith('<!DOCTYPE html><html><head><meta charset="utf-8"/><style>body{font-family:Calibri,Arial;font-size:10pt}')).toBe(true);
    expect(html).toContain("</style></head><body><h1>MODÈLE D’IMPORT DES MÉDICAMENTS</h1><p>Ne modifiez pas les intitulés de la première ligne.");
    expect(html).toContain("calculés automatiquement lorsqu’ils restent vides.</p><table><tr><th>Code</th><th>Nom</th>");
    expect(html).toContain("<td>10</td><td>10</td><td>8000</td><td>200</td><td></td><td></td><td>4.5</td><td>100</td>");
    expect(html.endsWith("<td>Non</td></tr></table></body></html>")).toBe(true);
    expect(html).not.toMatch(/>\s+</);
    expect(new TextDecoder("utf-8", { ignoreBOM: true }).decode(wordTemplateBytes())).toBe(`\uFEFF${html}`);
  });
});

describe("importSummary", () => {
  const left = (count: number) =>
    Array.from({ length: count }, (_, i) => ({ line: i + 2, reason: i % 2 === 0 ? "nom manquant" : "« N/A » n’est pas un nombre lisible (colonne « Stock »)" }));
  it.each([
    [{ added: 3, updated: 1, skipped: [] }, "Import terminé : 3 ajouté(s), 1 mis à jour."],
    [
      { added: 3, updated: 1, skipped: left(2) },
      "Import terminé : 3 ajouté(s), 1 mis à jour, 2 ignoré(s) : ligne 2 : nom manquant ; ligne 3 : « N/A » n’est pas un nombre " +
        "lisible (colonne « Stock »).",
    ],
    [
      { added: 0, updated: 1, skipped: left(13) },
      `Import terminé : 0 ajouté(s), 1 mis à jour, 13 ignoré(s) : ${left(10)
        .map(({ line, reason }) => `ligne ${line} : ${reason}`)
        .join(" ; ")} ; et 3 autre(s).`,
    ],
    [
      { added: 3, updated: 1, skipped: [{ line: 4, reason: "« fin 2027 » n’est pas une date lisible (colonne « Date péremption »)" }] },
      "Import terminé : 3 ajouté(s), 1 mis à jour, 1 ignoré(s) : ligne 4 : « fin 2027 » n’est pas une date lisible (colonne « Date péremption »).",
    ],
  ])("%j", (result, text) => {
    expect(importSummary(result)).toBe(text);
  });
});

describe("importProgressText", () => {
  it.each([
    [0, 12, "Lecture… 0 / 12 lignes"],
    [2000, 5000, "Lecture… 2 000 / 5 000 lignes"],
    [500, 1234567, "Lecture… 500 / 1 234 567 lignes"],
  ])("%i of %i", (done, total, text) => {
    expect(importProgressText(done, total)).toBe(text);
  });
});
