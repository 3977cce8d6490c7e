// The first table of Word files read from their markup, as the Word
// converter and a browser's document gave it: what each cell's text holds
// and leaves out, merged and deleted cells and rows, nested tables, and
// Word's own HTML.
import { describe, expect, it } from "vitest";
import { htmlTableLines } from "./htmlTable";
import { importLines } from "./importLines";
import { docxOfBody } from "./testing/testFiles";

const run = (text: string) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;
const symbolRun = (text: string) => `<w:r><w:rPr><w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/></w:rPr><w:t xml:space="preserve">${text}</w:t></w:r>`;
const para = (...runs: string[]) => `<w:p>${runs.join("")}</w:p>`;
const cell = (content: string, properties = "") => `<w:tc>${properties && `<w:tcPr>${properties}</w:tcPr>`}${content}</w:tc>`;
const row = (...cells: string[]) => `<w:tr>${cells.join("")}</w:tr>`;
const table = (...rows: string[]) => `<w:tbl><w:tblPr><w:tblW w:w="0"/></w:tblPr><w:tblGrid><w:gridCol/></w:tblGrid>${rows.join("")}</w:tbl>`;
const header = row(cell(para(run("Code"))), cell(para(run("Nom"))));

const cells = (...texts: string[]) => row(...texts.map((text) => cell(para(run(text)))));
const wordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

const read = (body: string) => {
  const bytes = docxOfBody(body);
  return importLines({ name: "liste.docx", bytes: bytes.slice().buffer, cellDates: true, documents: true });
};

describe("a DOCX table", () => {
  it.each([
    {
      name: "runs, tabs, special hyphens and character references; paragraphs apart",
      body: table(header, row(cell(para(run("A"), "<w:r><w:tab/><w:t>B</w:t></w:r>")), cell(para(run(" x &amp; y &lt;z&gt; "), "<w:r><w:noBreakHyphen/><w:softHyphen/></w:r>") + para(run("suite"))))),
      lines: [["A\tB", "x & y <z> \u2011\u00AD suite"]],
    },
    {
      name: "a cell merged down read on every row it covers, the next cells in their own columns",
      body: table(
        cells("Code", "Catégorie", "Stock", "Prix"),
        row(cell(para(run("W01"))), cell(para(run("Antalgique")), '<w:vMerge w:val="restart"/>'), cell(para(run("250"))), cell(para(run("200")))),
        row(cell(para(run("W02"))), cell(para(run("caché")), "<w:vMerge/>"), cell(para(run("7"))), cell(para(run("90")))),
        row(cell(para(run("W03"))), cell(para(), '<w:vMerge w:val="continue"/>'), cell(para(run("12"))), cell(para(run("35")))),
        cells("W04", "Sirop", "3", "1500"),
      ),
      head: ["Code", "Catégorie", "Stock", "Prix"],
      lines: [
        ["W01", "Antalgique", "250", "200"],
        ["W02", "Antalgique", "7", "90"],
        ["W03", "Antalgique", "12", "35"],
        ["W04", "Sirop", "3", "1500"],
      ],
    },
    {
      name: "a cell merged across columns read under the first it covers, the next cells in their own columns",
      body: table(
        cells("Code", "Nom", "Nom générique", "Stock"),
        row(cell(para(run("A1"))), cell(para(run("Aspirine")), '<w:gridSpan w:val="2"/>'), cell(para(run("250")))),
        row('<w:trPr><w:gridBefore w:val="1"/></w:trPr>', cell(para(run("Sans code"))), cell(para(run("x"))), cell(para(run("4")))),
      ),
      head: ["Code", "Nom", "Nom générique", "Stock"],
      lines: [
        ["A1", "Aspirine", "", "250"],
        ["", "Sans code", "x", "4"],
      ],
    },
    {
      name: "deleted rows and text left out, inserted text kept, a deleted row's line kept empty",
      body: table(
        header,
        `<w:tr><w:trPr><w:del w:id="1" w:author="x"/></w:trPr>${cell(para(run("X")))}${cell(para(run("Y")))}</w:tr>`,
        row(cell(para(run("A"), '<w:del w:id="2"><w:r><w:delText>ôté</w:delText><w:tab/></w:r></w:del>', '<w:ins w:id="3"><w:r><w:t>+</w:t></w:r></w:ins>')), cell(para(run("B")))),
      ),
      lines: [[], ["A+", "B"]],
    },
    {
      name: "a nested table's text kept in its cell, its rows no rows",
      body: table(header, row(cell(para(run("A")) + table(cells("boîte", "10"), cells("Code", "x")) + para(run("z"))), cell(para(run("B"))))),
      lines: [["A boîte 10 Code x z", "B"]],
    },
    {
      name: "a row that repeats the header left out, its line kept empty",
      body: table(header, cells("A1", "Aspirine"), cells("Code", "Nom"), cells("A2", "Sirop")),
      lines: [["A1", "Aspirine"], [], ["A2", "Sirop"]],
    },
    {
      name: "field codes left out, fields' shown results, links and smart tags kept",
      body: table(
        header,
        row(
          cell(para('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> HYPERLINK "http://x" </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>', run("lien"), '<w:r><w:fldChar w:fldCharType="end"/></w:r>')),
          cell(para(`<w:hyperlink r:id="x">${run("H")}</w:hyperlink>`, `<w:fldSimple w:instr=" = 2 + 3 ">${run("5")}</w:fldSimple>`, `<w:smartTag>${run("S")}</w:smartTag>`)),
        ),
      ),
      lines: [["lien", "H5S"]],
    },
    {
      name: "symbols as their characters, the Symbol font's m as the micro sign, CDATA text",
      body: table(
        header,
        row(
          cell(para(run("50 "), '<w:r><w:sym w:font="Symbol" w:char="F06D"/></w:r>', run("g"))),
          cell(para('<w:r><w:t><![CDATA[a < b & c]]></w:t></w:r>', '<w:r><w:sym w:font="Symbol" w:char="F0B1"/><w:sym w:font="Arial" w:char="00E9"/></w:r>')),
        ),
      ),
      lines: [["50 µg", "a < b & c±é"]],
    },
    {
      name: "a Symbol-font run's text as that font shows it, in the font's codes or Word's private-use ones; other runs as typed",
      body: table(
        cells("Dosage", "Forme"),
        row(cell(para(run("50 "), symbolRun("m"), run("g"))), cell(para(run("m"), '<w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/></w:rPr><w:t>m</w:t></w:r>'))),
        row(cell(para(run("50 "), symbolRun("\uF06D"), run("g"))), cell(para(symbolRun("\uF0B1 a"), run("m")))),
        row(
          cell(para(`<w:r><w:rPr><w:rFonts w:cs="symbol"/><w:rPrChange w:id="4"><w:rPr><w:rFonts w:ascii="Arial"/></w:rPr></w:rPrChange></w:rPr><w:t>m</w:t></w:r>`)),
          cell(para('<w:r><w:rPr><w:rFonts w:ascii="Arial"/><w:rPrChange w:id="5"><w:rPr><w:rFonts w:ascii="Symbol"/></w:rPr></w:rPrChange></w:rPr><w:t>m</w:t></w:r>')),
        ),
      ),
      head: ["Dosage", "Forme"],
      lines: [
        ["50 µg", "mm"],
        ["50 µg", "± αm"],
        ["µ", "m"],
      ],
    },
    {
      name: "the fallback of alternate content, content controls and line breaks as spaces",
      body: table(
        header,
        row(
          cell(para('<w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:t>choix</w:t></mc:Choice><mc:Fallback><w:t>repli</w:t></mc:Fallback></mc:AlternateContent></w:r>')),
          cell(para(run("B"), "<w:r><w:br/><w:t>C</w:t></w:r>") + `<w:sdt><w:sdtPr><w:alias w:val="zz"/></w:sdtPr><w:sdtContent>${para(run("D"))}</w:sdtContent></w:sdt>`),
        ),
      ),
      lines: [["repli", "B C D"]],
    },
    {
      name: "elements named by their namespace, whatever their prefix",
      body: `<o:tbl xmlns:o="${wordNamespace}"><o:tr><o:tc><o:p><o:r><o:t>Code</o:t></o:r></o:p></o:tc><o:tc><o:p><o:r><o:t>Nom</o:t></o:r></o:p></o:tc></o:tr><o:tr><o:tc><o:p><o:r><o:t>A</o:t></o:r></o:p></o:tc><o:tc><o:p><o:r><o:t>B</o:t></o:r></o:p></o:tc></o:tr></o:tbl>`,
      lines: [["A", "B"]],
    },
  ])("$name", async ({ body, head, lines }) => {
    expect(await read(body)).toEqual({ head: head ?? ["Code", "Nom"], headLine: 1, body: lines, headings: [] });
  });

  it("refuses a row whose cells cannot stand under the header's, naming its line", async () => {
    const body = table(
      row(cell(para(run("Code")), '<w:gridSpan w:val="2"/>'), cell(para(run("Nom")))),
      cells("A", "", "Aspirine"),
      cells("B", "b", "Sirop"),
    );
    await expect(read(body)).rejects.toThrow(/^Ligne 3 du tableau : ses cases ne tombent pas sous les colonnes de l’en-tête/);
  });
});

describe("an HTML table", () => {
  it.each([
    {
      name: "as Word saves a web page: comments, conditional blocks, entities, inline markup",
      text:
        "<html><head><meta charset=utf-8><title>Liste</title><!--[if gte mso 9]><xml><w:WordDocument></w:WordDocument></xml><![endif]-->" +
        "<style><!-- td {x:y} --></style></head><body lang=FR><p class=MsoNormal>Titre&nbsp;<o:p></o:p></p>" +
        "<table class=MsoTableGrid border=1><tr><td width=100 style='border:solid'><p class=MsoNormal><b>Code<o:p></o:p></b></p></td>" +
        "<td><p>Nom&nbsp;&eacute;l&#233;ment &amp; co<o:p></o:p></p></td></tr><![if !supportMisalignedColumns]>" +
        "<tr height=0><td>MED&#8209;1</td><td>Sirop&nbsp;</td></tr><![endif]></table></body></html>",
      head: ["Code", "Nom\u00a0élément & co"],
      body: [["MED\u20111", "Sirop"]],
    },
    {
      name: "cells and rows closed by the next one, sections, a second table not read",
      text: "<table><tr><td>Code<td>Nom<tr><td>A<td>B<tbody><tr><th>x</th></table><table><tr><td>non</td></tr></table>",
      head: ["Code", "Nom"],
      body: [["A", "B"], ["x", ""]],
    },
    {
      name: "cells spanning rows read on every row they cover, cells spanning columns under the first they cover",
      text:
        "<table><tr><th>Code<th>Catégorie<th>Stock<th>Prix</tr><tr><td>L01-A<td rowspan=2>Antalgique<td>5<td>200</tr>" +
        "<tr><td>L01-B<td>1.200<td>90</tr><tr><td>L01-C<td colspan=2>Sirop<td>35</tr></table>",
      head: ["Code", "Catégorie", "Stock", "Prix"],
      body: [
        ["L01-A", "Antalgique", "5", "200"],
        ["L01-B", "Antalgique", "1.200", "90"],
        ["L01-C", "Sirop", "", "35"],
      ],
    },
    {
      name: "line breaks, paragraphs and the source's white space shown as one space",
      text: "<table><tr><td>Code<td>Nom</tr><tr><td>A<td><p>Paracétamol<br>500\n   mg</p><p>boîte</p></tr></table>",
      head: ["Code", "Nom"],
      body: [["A", "Paracétamol 500 mg boîte"]],
    },
    {
      name: "delimited text's blank lines kept, each line at its place",
      text: "\n\nCode;Nom\n\nA1;x\n\n",
      head: ["Code", "Nom"],
      headLine: 3,
      body: [[], ["A1", "x"]],
    },
    {
      name: "a file that ends inside a tag",
      text: "Code;Nom\nA1;x<y;z",
      head: ["Code", "Nom"],
      body: [["A1", "x"]],
    },
  ])("$name", ({ text, head, headLine = 1, body }) => {
    expect(htmlTableLines(text)).toEqual({ head, headLine, body, headings: [] });
  });
});
