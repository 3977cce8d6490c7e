// An import file's first table or sheet as lines of cell values, chosen by
// the file's extension: the work done away from the page.

import { decodeText } from "../db/textDecoding";
import { docxTableLines } from "./docxTable";
import { htmlTableLines } from "./htmlTable";
import type { SheetLines } from "./sheetLines";

function extensionOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return (dot === -1 ? fileName : fileName.slice(dot + 1)).toLowerCase();
}

// A table's first line gives the headers.
function tableLines(lines: string[][]): SheetLines {
  const [head, ...body] = lines;
  return head === undefined ? { head: [], headLine: 1, body: [] } : { head, headLine: 1, body };
}

// The first table of an HTML document, or failing one its text's lines split
// by TAB or ";".
export function htmlLines(text: string): SheetLines {
  return tableLines(htmlTableLines(text).lines);
}

export async function importLines(fileName: string, bytes: Uint8Array<ArrayBuffer>): Promise<SheetLines> {
  const extension = extensionOf(fileName);
  if (extension === "docx") return tableLines(await docxTableLines(bytes));
  if (extension === "doc") return htmlLines(decodeText(bytes));
  // The spreadsheet reader loads only for a spreadsheet.
  return (await import("./sheetLines")).sheetLines(bytes);
}
