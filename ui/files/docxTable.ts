// The first table of a DOCX document, read from its main part as that part
// inflates, never whole, by a streaming XML parser, each element named
// by its namespace (whatever prefix the file gives it): the text each cell
// shows (runs' texts, Symbol-font runs as that font shows them, tabs,
// symbols, special hyphens, a field's shown result; deleted text and rows
// and field codes left out), with the elements that show nothing skipped
// whole.

import { SaxesParser, type SaxesTagPlain } from "saxes";
import { grouped } from "../db/format";
import { documentContentLimitMb, documentDepthLimit, markupPieceLimitMb } from "./importBounds";
import { FirstTable, type CellMerge, type TableLines } from "./firstTable";
import { symbolCharacter, symbolFontText } from "./symbolFont";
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

// The namespaces in scope, by prefix ("" for the default one), kept here
// rather than by the parser, which reads twice as fast without them; each
// scope keeps the names it has resolved.
interface Scope {
  uris: Map<string, string>;
  names: Map<string, string>;
}

class Scopes {
  private readonly scopes: Scope[] = [{ uris: new Map(), names: new Map() }];

  private get top(): Scope {
    return this.scopes[this.scopes.length - 1];
  }

  enter(attributes: Record<string, string>): void {
    let scope = this.top;
    for (const key in attributes) {
      if (key !== "xmlns" && !key.startsWith("xmlns:")) continue;
      if (scope === this.top) scope = { uris: new Map(scope.uris), names: new Map() };
      scope.uris.set(key === "xmlns" ? "" : key.slice(6), attributes[key]);
    }
    this.scopes.push(scope);
  }

  leave(): void {
    if (this.scopes.length > 1) this.scopes.pop();
  }

  // "w:tc" for a cell of Word's namespace, whatever its prefix; an
  // attribute without a prefix is in no namespace.
  name(written: string, attribute = false): string {
    const { uris, names } = this.top;
    const key = attribute ? `@${written}` : written;
    const known = names.get(key);
    if (known !== undefined) return known;
    const colon = written.indexOf(":");
    const uri = attribute && colon === -1 ? "" : (uris.get(colon === -1 ? "" : written.slice(0, colon)) ?? "");
    const name = `${namespaces[uri] ?? uri}:${written.slice(colon + 1)}`;
    // Word uses some hundred names; a file of endless new ones gets no room.
    if (names.size < 1_000) names.set(key, name);
    return name;
  }
}

interface Tag {
  name: string;
  attributes: Record<string, string>;
}

// A symbol as its character: a font's own code, or the code of a
// character (fonts other than Symbol keep their text's codes).
function symbolText(font: string | undefined, character: string | undefined): string {
  const code = parseInt(character ?? "", 16);
  if (!Number.isFinite(code)) return "";
  if (font?.toLowerCase() === "symbol") return symbolCharacter(code) ?? "\uFFFD";
  const plain = code >= 0xf000 && code <= 0xf0ff ? code - 0xf000 : code;
  return plain >= 0x20 && plain <= 0x10ffff ? String.fromCodePoint(plain) : "\uFFFD";
}

const damagedText = (what: string) => `Document Word abîmé : ${what}. Enregistrez-le de nouveau depuis ${savedBy}.`;

class DocumentReader {
  readonly table = new FirstTable();
  private readonly scopes = new Scopes();
  // The parser keeps every open element: past the bound, the document is
  // refused before they fill the page's memory.
  private depth = 0;
  private skipped = 0;
  private inText = false;
  private properties: "row" | "cell" | "run" | null = null;
  // Whether each open run (a text box's runs inside another) is in the Symbol font.
  private readonly symbolRuns: boolean[] = [];
  private cell: { span: number; merge: CellMerge } | null = null;
  // The body's paragraphs inside the current cell, for the space between them.
  private paragraphs = 0;

  // The cell opens once its properties are known.
  private placeCell(): void {
    if (!this.cell) return;
    this.table.openCell(this.cell.span, this.cell.merge);
    this.cell = null;
  }

  private wordAttribute(tag: Tag, name: string): string | undefined {
    for (const key in tag.attributes) if (this.scopes.name(key, true) === `w:${name}`) return tag.attributes[key];
    return undefined;
  }

  private cellProperty(name: string, tag: Tag): void {
    if (!this.cell) return;
    if (name === "w:gridSpan") this.cell.span = Math.min(Math.max(Number(this.wordAttribute(tag, "val")) || 1, 1), 1_000);
    if (name === "w:vMerge") this.cell.merge = this.wordAttribute(tag, "val") === "restart" ? { kind: "restart" } : { kind: "continue" };
  }

  open(tag: SaxesTagPlain): void {
    this.depth += 1;
    if (this.depth > documentDepthLimit) throw new Error(damagedText(`ses éléments s’imbriquent sur plus de ${grouped(documentDepthLimit)} niveaux`));
    this.scopes.enter(tag.attributes);
    if (this.skipped > 0) {
      this.skipped += 1;
      return;
    }
    const name = this.scopes.name(tag.name);
    if (this.properties === "row") {
      if (name === "w:del") this.table.dropRow();
      if (name === "w:gridBefore") this.table.skipColumns(Math.min(Number(this.wordAttribute(tag, "val")) || 0, 1_000));
      return;
    }
    if (this.properties === "cell") {
      this.cellProperty(name, tag);
      return;
    }
    if (this.properties === "run") {
      // Only the run's own fonts: a tracked change's former ones are skipped.
      if (name === "w:rFonts") this.symbolRuns[this.symbolRuns.length - 1] = this.namesSymbol(tag);
      else this.skipped = 1;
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
    else if (name === "w:r") this.symbolRuns.push(false);
    else if (name === "w:rPr" && this.symbolRuns.length > 0) this.properties = "run";
    else if (name === "w:tc") {
      this.cell = { span: 1, merge: { kind: "none" } };
      this.paragraphs = 0;
    } else if (name === "w:p") {
      if (this.paragraphs > 0) this.table.separate();
      this.paragraphs += 1;
    } else if (name === "w:t") this.inText = true;
    else if (name in characters) this.table.text(characters[name]);
    else if (lineBreaks.has(name)) this.table.separate();
    else if (name === "w:sym") this.table.text(symbolText(this.wordAttribute(tag, "font"), this.wordAttribute(tag, "char")));
    else if (!containers.has(name)) this.skipped = 1;
  }

  private namesSymbol(fonts: Tag): boolean {
    return ["ascii", "hAnsi", "cs"].some((kind) => this.wordAttribute(fonts, kind)?.toLowerCase() === "symbol");
  }

  close(tag: SaxesTagPlain): void {
    this.depth -= 1;
    const name = this.scopes.name(tag.name);
    this.scopes.leave();
    if (this.skipped > 0) {
      this.skipped -= 1;
      return;
    }
    if (name === "w:trPr" || name === "w:tcPr" || (name === "w:rPr" && this.properties === "run")) {
      if (name === "w:tcPr") this.placeCell();
      this.properties = null;
      return;
    }
    if (this.properties !== null) return;
    if (name === "w:t") this.inText = false;
    else if (name === "w:r") this.symbolRuns.pop();
    else if (name === "w:tc") {
      this.placeCell();
      this.table.closeCell();
    } else if (name === "w:tr") this.table.closeRow();
    else if (name === "w:tbl") this.table.closeTable();
  }

  text(text: string): void {
    if (!this.inText || this.skipped > 0) return;
    this.table.text(this.symbolRuns[this.symbolRuns.length - 1] ? symbolFontText(text) : text);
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
      throw new Error(damagedText(`un texte ou une balise dépasse ${markupPieceLimitMb} Mo d’un seul tenant`));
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
  const parser = new SaxesParser<{ xmlns: false; position: false }>({ xmlns: false, position: false });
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
