// The first table of a DOCX document, read from its main part as that part
// inflates, never whole, by a streaming XML parser that names each element
// by its namespace (whatever prefix the file gives it): the text each cell
// shows (runs' texts, tabs, symbols, special hyphens, a field's shown
// result; deleted text and rows and field codes left out), with the
// elements that show nothing skipped whole.

import { SaxesParser, type SaxesTagNS } from "saxes";
import { documentContentLimitMb, markupPieceLimitMb } from "./importBounds";
import { FirstTable, type CellMerge, type TableLines } from "./firstTable";
import { symbolCharacter } from "./symbolFont";
import { entryBytes, inflateEntry, zipEntries, type ZipEntry } from "./zipArchive";

const savedBy = "Word ou LibreOffice";

const namespaces: Record<string, string> = {
  "http://schemas.openxmlformats.org/wordprocessingml/2006/main": "w",
  "http://purl.oclc.org/ooxml/wordprocessingml/main": "w",
  "http://schemas.openxmlformats.org/markup-compatibility/2006": "mc",
  "urn:schemas-microsoft-com:vml": "v",
};

// Elements whose content is read; any other is skipped with all it holds.
const containers = new Set([
  "w:document",
  "w:body",
  "w:p",
  "w:r",
  "w:hyperlink",
  "w:fldSimple",
  "w:sdt",
  "w:sdtContent",
  "w:customXml",
  "w:ins",
  "w:moveTo",
  "w:object",
  "w:smartTag",
  "w:drawing",
  "w:pict",
  "v:roundrect",
  "v:shape",
  "v:textbox",
  "w:txbxContent",
  "v:group",
  "v:rect",
  "mc:AlternateContent",
  "mc:Fallback",
]);

const characters: Record<string, string> = { "w:tab": "\t", "w:noBreakHyphen": "\u2011", "w:softHyphen": "\u00AD" };
const lineBreaks = new Set(["w:br", "w:cr"]);

function qualified(tag: { uri: string; local: string }): string {
  return `${namespaces[tag.uri] ?? tag.uri}:${tag.local}`;
}

function wordAttribute(tag: SaxesTagNS, name: string): string | undefined {
  for (const attribute of Object.values(tag.attributes)) {
    if (attribute.local === name && namespaces[attribute.uri] === "w") return attribute.value;
  }
  return undefined;
}

// A symbol as its character: a font's own code, or the code of a
// character (fonts other than Symbol keep their text's codes).
function symbolText(tag: SaxesTagNS): string {
  const code = parseInt(wordAttribute(tag, "char") ?? "", 16);
  if (!Number.isFinite(code)) return "";
  const font = (wordAttribute(tag, "font") ?? "").toLowerCase();
  if (font === "symbol") return symbolCharacter(code) ?? "\uFFFD";
  const plain = code >= 0xf000 && code <= 0xf0ff ? code - 0xf000 : code;
  return plain >= 0x20 && plain <= 0x10ffff ? String.fromCodePoint(plain) : "\uFFFD";
}

class DocumentReader {
  readonly table = new FirstTable();
  private skipped = 0;
  private inText = false;
  private properties: "row" | "cell" | null = null;
  private cell: { span: number; merge: CellMerge } | null = null;
  // The body's paragraphs inside the current cell, for the space between them.
  private paragraphs = 0;

  // The cell opens once its properties are known.
  private placeCell(): void {
    if (!this.cell) return;
    this.table.openCell(this.cell.span, this.cell.merge);
    this.cell = null;
  }

  private cellProperty(name: string, tag: SaxesTagNS): void {
    if (!this.cell) return;
    if (name === "w:gridSpan") this.cell.span = Math.min(Math.max(Number(wordAttribute(tag, "val")) || 1, 1), 1_000);
    if (name === "w:vMerge") this.cell.merge = wordAttribute(tag, "val") === "restart" ? { kind: "restart" } : { kind: "continue" };
  }

  open(tag: SaxesTagNS): void {
    if (this.skipped > 0) {
      this.skipped += 1;
      return;
    }
    const name = qualified(tag);
    if (this.properties === "row") {
      if (name === "w:del") this.table.dropRow();
      if (name === "w:gridBefore") this.table.skipColumns(Math.min(Number(wordAttribute(tag, "val")) || 0, 1_000));
      return;
    }
    if (this.properties === "cell") {
      this.cellProperty(name, tag);
      return;
    }
    if (name === "w:tcPr" && this.cell) {
      this.properties = "cell";
      return;
    }
    this.placeCell();
    if (name === "w:tbl") this.table.openTable();
    else if (name === "w:tr") this.table.openRow();
    else if (name === "w:trPr") this.properties = "row";
    else if (name === "w:tc") {
      this.cell = { span: 1, merge: { kind: "none" } };
      this.paragraphs = 0;
    } else if (name === "w:p") {
      if (this.paragraphs > 0) this.table.separate();
      this.paragraphs += 1;
    } else if (name === "w:t") this.inText = true;
    else if (name in characters) this.table.text(characters[name]);
    else if (lineBreaks.has(name)) this.table.separate();
    else if (name === "w:sym") this.table.text(symbolText(tag));
    else if (!containers.has(name)) this.skipped = 1;
  }

  close(tag: SaxesTagNS): void {
    if (this.skipped > 0) {
      this.skipped -= 1;
      return;
    }
    const name = qualified(tag);
    if (name === "w:trPr" || name === "w:tcPr") {
      if (name === "w:tcPr") this.placeCell();
      this.properties = null;
      return;
    }
    if (this.properties !== null) return;
    if (name === "w:t") this.inText = false;
    else if (name === "w:tc") {
      this.placeCell();
      this.table.closeCell();
    } else if (name === "w:tr") this.table.closeRow();
    else if (name === "w:tbl") this.table.closeTable();
  }

  text(text: string): void {
    if (this.inText && this.skipped === 0) this.table.text(text);
  }
}

// A text or a tag of more than the bound in one piece is no document a
// person typed: the parser would gather it whole before handing it on.
class PieceBound {
  private run = 0;
  private readonly limit = markupPieceLimitMb * 1024 * 1024;

  check(chunk: string): void {
    let from = 0;
    for (let at = chunk.indexOf("<"); at !== -1; at = chunk.indexOf("<", from)) {
      this.add(at - from);
      this.run = 0;
      from = at + 1;
    }
    this.add(chunk.length - from);
  }

  private add(length: number): void {
    this.run += length;
    if (this.run > this.limit) {
      throw new Error(
        `Document Word abîmé : un texte ou une balise dépasse ${markupPieceLimitMb} Mo d’un seul tenant. ` +
          `Enregistrez-le de nouveau depuis ${savedBy}.`,
      );
    }
  }
}

// The main part's name, as the package's relationships give it.
async function mainPartName(bytes: Uint8Array<ArrayBuffer>, entries: ZipEntry[]): Promise<string> {
  const relations = entries.find((entry) => entry.name === "_rels/.rels");
  if (relations) {
    const text = new TextDecoder().decode(await entryBytes(bytes, relations, savedBy));
    for (const relation of text.match(/<Relationship\b[^>]*>/g) ?? []) {
      if (!/Type="[^"]*\/officeDocument"/.test(relation)) continue;
      const target = /Target="([^"]*)"/.exec(relation)?.[1];
      if (target) return target.replace(/^\//, "");
    }
  }
  return "word/document.xml";
}

export async function docxTableLines(bytes: Uint8Array<ArrayBuffer>): Promise<TableLines> {
  const entries = zipEntries(bytes, documentContentLimitMb, savedBy);
  const name = await mainPartName(bytes, entries);
  const main = entries.find((entry) => entry.name === name);
  if (!main) throw new Error(`Document Word incomplet (partie ${name} introuvable) : enregistrez-le de nouveau depuis ${savedBy}.`);
  const reader = new DocumentReader();
  const parser = new SaxesParser({ xmlns: true, position: false });
  // Word writes well-formed XML; what another program gets wrong is read
  // as a browser would, not refused.
  parser.on("error", () => undefined);
  parser.on("opentag", (tag) => reader.open(tag));
  parser.on("closetag", (tag) => reader.close(tag));
  parser.on("text", (text) => reader.text(text));
  parser.on("cdata", (text) => reader.text(text));
  const bound = new PieceBound();
  const decoder = new TextDecoder();
  await inflateEntry(bytes, main, savedBy, (piece) => {
    const text = decoder.decode(piece, { stream: true });
    bound.check(text);
    parser.write(text);
    return !reader.table.finished;
  });
  if (!reader.table.finished) parser.write(decoder.decode()).close();
  return reader.table.lines();
}
