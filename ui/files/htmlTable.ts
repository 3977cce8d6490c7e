// The first table of an HTML document, or failing one its text's lines,
// read from the markup start to end without building the document: how
// Word's HTML (the Word template, a .doc saved from it) and delimited text
// saved under a .doc name are read.

import { checkTableSize } from "./importBounds";
import { FirstTable, type TableLines } from "./firstTable";
import { htmlText } from "./markupText";

// Elements whose content is no markup; it is left out of every text.
const rawTextElements = new Set(["script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes"]);
const sections = new Set(["thead", "tbody", "tfoot"]);
// Elements that start a line of their own, shown as a space inside a cell.
const lineElements = new Set(["br", "p", "div", "li", "h1", "h2", "h3", "h4", "h5", "h6"]);

const markup = /<!--[\s\S]*?(?:-->|$)|<[!?][^>]*>?|<\/?[A-Za-z][^>]*>?|<|[^<]+/g;
const tagName = /^<\/?([A-Za-z][^\s/>]*)/;

// The text's first line that holds something is the header row, split by
// TAB when it has one, else by ";"; every later line up to the last that
// holds something keeps its place, blank ones included, so that each keeps
// its line.
function delimitedLines(text: string): TableLines {
  const lines = text.split(/\r\n|\r|\n/).map((line) => line.trim());
  const first = lines.findIndex((line) => line !== "");
  if (first === -1) return { head: [], headLine: 1, body: [], headings: [] };
  let end = lines.length;
  while (lines[end - 1] === "") end -= 1;
  const separator = lines[first].includes("\t") ? "\t" : ";";
  const split = lines.slice(first, end).map((line) => (line === "" ? [] : line.split(separator).map((piece) => piece.trim())));
  checkTableSize(split.length, split.reduce((widest, pieces) => Math.max(widest, pieces.length), 0));
  const [head, ...body] = split;
  return { head, headLine: first + 1, body, headings: [] };
}

// A span attribute's count, 1 when absent or unreadable; bounded as
// browsers bound it.
function spanOf(tag: string, attribute: "colspan" | "rowspan"): number {
  const found = new RegExp(`\\s${attribute}\\s*=\\s*["']?\\s*(\\d+)`, "i").exec(tag);
  const count = found ? Number(found[1]) : 1;
  return Math.min(Math.max(count, attribute === "rowspan" ? 0 : 1), attribute === "rowspan" ? 65_534 : 1_000);
}

function onTag(table: FirstTable, closing: boolean, name: string, tag: string): void {
  if (name === "table") {
    if (!closing) table.openTable();
    else table.closeTable();
    return;
  }
  if (!table.open) return;
  if (name === "tr") {
    if (closing) table.closeRow();
    else table.openRow();
  } else if (name === "td" || name === "th") {
    if (closing) table.closeCell();
    else table.openCell(spanOf(tag, "colspan"), { kind: "rows", count: spanOf(tag, "rowspan") });
  } else if (sections.has(name)) table.closeRow();
  else if (lineElements.has(name)) table.separate();
}

// White space as a browser shows it: any run of it one space.
const shownText = (text: string) => htmlText(text).replace(/[ \t\n\f]+/g, " ");

// The first table's lines, or failing one the text's delimited lines.
export function htmlTableLines(text: string): TableLines {
  const table = new FirstTable();
  const outside: string[] = [];
  let rawUntil: string | null = null;
  markup.lastIndex = 0;
  for (let found = markup.exec(text); found !== null && !table.finished; found = markup.exec(text)) {
    const token = found[0];
    const name = tagName.exec(token)?.[1]?.toLowerCase();
    if (rawUntil !== null) {
      if (name === rawUntil && token[1] === "/") rawUntil = null;
      continue;
    }
    if (name !== undefined) {
      // A tag the file ends inside of is dropped.
      const closing = token[1] === "/";
      if (!token.endsWith(">")) continue;
      if (!closing && rawTextElements.has(name)) rawUntil = name;
      else onTag(table, closing, name, token);
    } else if (token.startsWith("<!") || token.startsWith("<?")) continue;
    else if (table.open) table.text(shownText(token));
    else outside.push(htmlText(token));
  }
  if (table.finished || table.open) return table.lines();
  return delimitedLines(outside.join(""));
}
