// The first table of Word files read from their markup, as the Word
// converter and a browser's document gave it: what each cell's text holds
// and leaves out, merged and deleted cells and rows, nested tables, and
// Word's own HTML.
import { describe, expect, it } from "vitest";
import { htmlLines, importLines } from "./importLines";
import { docxOfBody } from "./testing/testFiles";

const run = (text: string) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;
const para = (...runs: string[]) => `<w:p>${runs.join("")}</w:p>`;
const cell = (content: string, properties = "") => `<w:tc>${properties && `<w:tcPr>${properties}</w:tcPr>`}${content}</w:tc>`;
const row = (...cells: string[]) => `<w:tr>${cells.join("")}</w:tr>`;
const table = (...rows: string[]) => `<w:tbl><w:tblPr><w:tblW w:w="0"/></w:tblPr><w:tblGrid><w:gridCol/></w:tblGrid>${rows.join("")}</w:tbl>`;
const header = row(cell(para(run("Code"))), cell(para(run("Nom"))));

describe("a DOCX table", () => {
  it.each([
    {
      name: "runs, tabs, special hyphens and character references; paragraphs joined",
      body: table(header, row(cell(para(run("A"), "<w:r><w:tab/><w:t>B</w:t></w:r>")), cell(para(run(" x &amp; y &lt;z&gt; "), "<w:r><w:noBreakHyphen/><w:softHyphen/></w:r>") + para(run("suite"))))),
      lines: [["A\tB", "x & y <z> \u2011\u00ADsuite"]],
    },
    {
      name: "a cell continuing a merge from above left out, the next cells moving left",
      body: table(
        row(cell(para(run("Code"))), cell(para(run("Nom"))), cell(para(run("Lot")))),
        row(cell(para(run("A1")), '<w:vMerge w:val="restart"/>'), cell(para(run("N1"))), cell(para(run("L1")))),
        row(cell(para(run("caché")), "<w:vMerge/>"), cell(para(run("N2"))), cell(para(run("L2")))),
      ),
      head: ["Code", "Nom", "Lot"],
      lines: [["A1", "N1", "L1"], ["N2", "L2"]],
    },
    {
      name: "deleted rows and text left out, inserted text kept",
      body: table(
        header,
        `<w:tr><w:trPr><w:del w:id="1" w:author="x"/></w:trPr>${cell(para(run("X")))}${cell(para(run("Y")))}</w:tr>`,
        row(cell(para(run("A"), '<w:del w:id="2"><w:r><w:delText>ôté</w:delText><w:tab/></w:r></w:del>', '<w:ins w:id="3"><w:r><w:t>+</w:t></w:r></w:ins>')), cell(para(run("B")))),
      ),
      lines: [["A+", "B"]],
    },
    {
      name: "a nested table's rows and cells counted in the outer table too",
      body: table(header, row(cell(para(run("A")) + table(row(cell(para(run("n1"))), cell(para(run("n2"))))) + para(run("z"))), cell(para(run("B"))))),
      lines: [["An1n2z", "n1", "n2", "B"], ["n1", "n2"]],
    },
    {
      name: "field codes left out, a field's result, links and smart tags kept, simple fields left out",
      body: table(
        header,
        row(
          cell(para('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> HYPERLINK "http://x" </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>', run("lien"), '<w:r><w:fldChar w:fldCharType="end"/></w:r>')),
          cell(para(`<w:hyperlink r:id="x">${run("H")}</w:hyperlink>`, `<w:fldSimple w:instr="PAGE">${run("1")}</w:fldSimple>`, `<w:smartTag>${run("S")}</w:smartTag>`)),
        ),
      ),
      lines: [["lien", "HS"]],
    },
    {
      name: "the fallback of alternate content, content controls and line breaks",
      body: table(
        header,
        row(
          cell(para('<w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:t>choix</w:t></mc:Choice><mc:Fallback><w:t>repli</w:t></mc:Fallback></mc:AlternateContent></w:r>')),
          cell(para(run("B"), "<w:r><w:br/><w:t>C</w:t></w:r>") + `<w:sdt><w:sdtPr><w:alias w:val="zz"/></w:sdtPr><w:sdtContent>${para(run("D"))}</w:sdtContent></w:sdt>`),
        ),
      ),
      lines: [["repli", "BCD"]],
    },
  ])("$name", async ({ body, head, lines }) => {
    const bytes = docxOfBody(body);
    expect(await importLines("liste.docx", new Uint8Array(bytes.slice().buffer))).toEqual({ head: head ?? ["Code", "Nom"], headLine: 1, body: lines });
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
      body: [["A", "B"], ["x"]],
    },
    {
      name: "a file that ends inside a tag",
      text: "Code;Nom\nA1;x<y;z",
      head: ["Code", "Nom"],
      body: [["A1", "x"]],
    },
  ])("$name", ({ text, head, body }) => {
    expect(htmlLines(text)).toEqual({ head, headLine: 1, body });
  });
});
