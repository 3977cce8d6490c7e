// The first table of a DOCX document, read from its main part as that part
// inflates, never whole: the text the Word converter would give each cell
// (runs' texts, tabs and the special hyphens; deleted text and rows,
// field codes and merged-cell continuations left out), with the elements it
// leaves out skipped whole.

import { checkDeclaredContent, documentContentLimitMb } from "../db/importBounds";
import { storedBytes, zipEntries, type ZipEntry } from "../db/zipDirectory";
import { FirstTable } from "./firstTable";
import { xmlText } from "./markupText";

// Elements whose content is read; any other is skipped with all it holds.
const containers = new Set([
  "w:document",
  "w:body",
  "w:p",
  "w:r",
  "w:hyperlink",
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

function attribute(attributes: string, name: string): string | undefined {
  return new RegExp(`\\s${name}="([^"]*)"`).exec(attributes)?.[1];
}

class DocumentReader {
  readonly table = new FirstTable();
  private skipped = 0;
  private inText = false;
  private properties: "row" | "cell" | null = null;
  private cell: { span: number; continuesMerge: boolean } | null = null;

  // The cell opens once its properties are known.
  private placeCell(): void {
    if (!this.cell) return;
    this.table.openCell(this.cell.span, this.cell.continuesMerge);
    this.cell = null;
  }

  private openTag(name: string, attributes: string, closed: boolean): void {
    if (this.properties === "row") {
      if (name === "w:del") this.table.dropRow();
      return;
    }
    if (this.properties === "cell") {
      if (name === "w:gridSpan" && this.cell) this.cell.span = Number(attribute(attributes, "w:val") ?? 1) || 1;
      if (name === "w:vMerge" && this.cell) {
        const value = attribute(attributes, "w:val");
        this.cell.continuesMerge = value === undefined || value === "continue";
      }
      return;
    }
    if (name === "w:tcPr" && this.cell && !closed) {
      this.properties = "cell";
      return;
    }
    this.placeCell();
    if (name === "w:tbl") this.table.openTable();
    else if (name === "w:tr") this.table.openRow();
    else if (name === "w:trPr") this.properties = closed ? null : "row";
    else if (name === "w:tc") this.cell = { span: 1, continuesMerge: false };
    else if (name === "w:t") this.inText = !closed;
    else if (name in characters) this.table.text(characters[name]);
    else if (!containers.has(name) && !closed) this.skipped = 1;
    if (closed) this.closeTag(name);
  }

  private closeTag(name: string): void {
    if (name === "w:trPr" || name === "w:tcPr") {
      this.properties = null;
      if (name === "w:tcPr") this.placeCell();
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
    if (this.inText && this.skipped === 0) this.table.text(xmlText(text));
  }

  tag(closing: boolean, name: string, attributes: string, selfClosing: boolean): void {
    if (this.skipped > 0) {
      if (closing) this.skipped -= 1;
      else if (!selfClosing) this.skipped += 1;
      return;
    }
    if (closing) this.closeTag(name);
    else this.openTag(name, attributes, selfClosing);
  }
}

// A tag (closing mark, name, attributes, self-closing mark), a declaration,
// comment or instruction, or text.
const markup = /<(\/?)([A-Za-z][^\s/>]*)([^>]*?)(\/?)>|<[!?][^>]*>|([^<]+)/g;

function readMarkup(reader: DocumentReader, text: string): void {
  markup.lastIndex = 0;
  for (let found = markup.exec(text); found !== null; found = markup.exec(text)) {
    if (found[5] !== undefined) reader.text(found[5]);
    else if (found[2] !== undefined) reader.tag(found[1] === "/", found[2], found[3], found[4] === "/");
  }
}

// The main part's name, as the package's relationships give it.
async function mainPartName(bytes: Uint8Array<ArrayBuffer>, entries: ZipEntry[]): Promise<string> {
  const relations = entries.find((entry) => entry.name === "_rels/.rels");
  if (relations) {
    let text = "";
    await inflate(bytes, relations, (chunk) => {
      text += chunk;
      return true;
    });
    for (const relation of text.match(/<Relationship\b[^>]*>/g) ?? []) {
      if (!/Type="[^"]*\/officeDocument"/.test(relation)) continue;
      const target = /Target="([^"]*)"/.exec(relation)?.[1];
      if (target) return target.replace(/^\//, "");
    }
  }
  return "word/document.xml";
}

// The browser's inflater hands back all it can make of what it is given at
// once: given small pieces, it makes small pieces (at most some thousand
// times their size).
const pieceSize = 4096;

function inPieces(bytes: Uint8Array<ArrayBuffer>): ReadableStream<Uint8Array<ArrayBuffer>> {
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) {
        controller.close();
        return;
      }
      controller.enqueue(bytes.subarray(at, at + pieceSize));
      at += pieceSize;
    },
  });
}

// Hands the entry's text to `take` as it inflates, until `take` says it has
// enough. Inflating past what the entry declared is refused: its declared
// size is what the file was let in on.
async function inflate(bytes: Uint8Array<ArrayBuffer>, entry: ZipEntry, take: (text: string) => boolean): Promise<void> {
  const source = inPieces(storedBytes(bytes, entry));
  const stream = entry.method === 0 ? source : source.pipeThrough(new DecompressionStream("deflate-raw"));
  const reader = stream.getReader();
  const decoder = new TextDecoder();
  let length = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      length += value.byteLength;
      if (length > entry.size) throw new Error("Document Word abîmé : son contenu dépasse la taille qu’il annonce.");
      if (!take(decoder.decode(value, { stream: true }))) return;
    }
    take(decoder.decode());
  } finally {
    void reader.cancel().catch(() => undefined);
  }
}

export async function docxTableLines(bytes: Uint8Array<ArrayBuffer>): Promise<string[][]> {
  checkDeclaredContent(bytes, documentContentLimitMb);
  const entries = zipEntries(bytes);
  const name = await mainPartName(bytes, entries);
  const main = entries.find((entry) => entry.name === name);
  if (!main) throw new Error(`Document Word illisible : partie ${name} introuvable.`);
  const reader = new DocumentReader();
  let pending = "";
  // Markup is read up to the last "<" of what has inflated, so that no tag
  // or text is cut in two.
  const readUpTo = (end: number) => {
    readMarkup(reader, pending.slice(0, end));
    pending = pending.slice(end);
  };
  await inflate(bytes, main, (text) => {
    pending += text;
    readUpTo(pending.lastIndexOf("<") === -1 ? pending.length : pending.lastIndexOf("<"));
    return !reader.table.finished;
  });
  readUpTo(pending.length);
  return reader.table.lines();
}
