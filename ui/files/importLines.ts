// A chosen file's first table or sheet as lines of cell values, chosen by
// the file's extension: the work done away from the page.

import { docxTableLines } from "./docxTable";
import { htmlTableLines } from "./htmlTable";
import type { SheetLines } from "./sheetLines";
import { decodeText, startsWith } from "./textDecoding";
import { isZip } from "./zipArchive";

export interface TableRequest {
  name: string;
  bytes: ArrayBuffer;
  // Date cells of a workbook as dates rather than day numbers.
  cellDates: boolean;
  // Word files read as documents; otherwise every file goes to the
  // spreadsheet reader.
  documents: boolean;
}

export function isTableRequest(value: unknown): value is TableRequest {
  if (typeof value !== "object" || value === null) return false;
  if (!("name" in value && "bytes" in value && "cellDates" in value && "documents" in value)) return false;
  return typeof value.name === "string" && value.bytes instanceof ArrayBuffer && typeof value.cellDates === "boolean" && typeof value.documents === "boolean";
}

function extensionOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return (dot === -1 ? fileName : fileName.slice(dot + 1)).toLowerCase();
}

const compoundFile = [0xd0, 0xcf, 0x11, 0xe0];
const richText = [0x7b, 0x5c, 0x72, 0x74, 0x66];

// A Word file in a format of its own (Word 97 to 2003, or RTF under a .doc
// name) holds no table this import can read: the person is told what to do.
function checkWordFormat(bytes: Uint8Array, extension: string): void {
  if (startsWith(bytes, compoundFile)) {
    throw new Error(
      extension === "docx"
        ? "Document Word protégé par un mot de passe ou au format Word 97-2003 : enlevez la protection et enregistrez-le en .docx depuis Word ou LibreOffice."
        : "Document au format Word 97-2003, que l’import ne lit pas : ouvrez-le dans Word ou LibreOffice et enregistrez-le en .docx.",
    );
  }
  if (startsWith(bytes, richText)) throw new Error("Document au format RTF, que l’import ne lit pas : ouvrez-le dans Word ou LibreOffice et enregistrez-le en .docx.");
  if (extension === "docx" && !isZip(bytes)) {
    throw new Error("Ce fichier n’est pas un document Word .docx lisible : ouvrez-le dans Word ou LibreOffice et enregistrez-le en .docx.");
  }
}

export async function importLines({ name, bytes, cellDates, documents }: TableRequest): Promise<SheetLines> {
  const extension = extensionOf(name);
  const content = new Uint8Array(bytes);
  if (documents && (extension === "docx" || extension === "doc")) {
    checkWordFormat(content, extension);
    if (extension === "docx" || isZip(content)) return docxTableLines(content);
    return htmlTableLines(decodeText(content));
  }
  // The spreadsheet reader loads only for a spreadsheet.
  return (await import("./sheetLines")).sheetLines(content, { cellDates });
}
