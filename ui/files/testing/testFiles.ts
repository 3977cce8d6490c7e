// Real import files for the tests, made by the spreadsheet library: XLSX
// workbooks, and DOCX documents zipped by its own zip writer.
import * as XLSX from "@e965/xlsx";
import type { ChosenFile } from "../chosenFile";

export function chosenFile(name: string, bytes: Uint8Array | string): ChosenFile {
  const data = typeof bytes === "string" ? new TextEncoder().encode(bytes) : bytes;
  return { name, size: data.byteLength, arrayBuffer: async () => data.slice().buffer };
}

export function xlsxBytes(sheets: Record<string, XLSX.CellObject[][] | unknown[][]>): Uint8Array {
  const workbook = XLSX.utils.book_new();
  for (const [name, lines] of Object.entries(sheets)) {
    XLSX.utils.book_append_sheet(workbook, XLSX.utils.aoa_to_sheet(lines), name);
  }
  const written: unknown = XLSX.write(workbook, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");
  return new Uint8Array(written);
}

function escapeXml(text: string): string {
  return text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
}

const paragraph = (text: string) => `<w:p><w:r><w:t xml:space="preserve">${escapeXml(text)}</w:t></w:r></w:p>`;

export type DocxBlock = string | string[][];

// Paragraphs (texts) and tables (lists of rows of cell texts), in order.
export function docxBytes(blocks: DocxBlock[]): Uint8Array {
  const body = blocks
    .map((block) =>
      typeof block === "string"
        ? paragraph(block)
        : `<w:tbl>${block.map((row) => `<w:tr>${row.map((cell) => `<w:tc>${paragraph(cell)}</w:tc>`).join("")}</w:tr>`).join("")}</w:tbl>`,
    )
    .join("");
  return docxOfBody(body);
}

// A document whose body is this markup, deflated as word processors save it.
export function docxOfBody(body: string): Uint8Array {
  const parts: Record<string, string> = {
    "[Content_Types].xml":
      '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
    "_rels/.rels":
      '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
    "word/document.xml": `<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:v="urn:schemas-microsoft-com:vml"><w:body>${body}</w:body></w:document>`,
  };
  const zip = XLSX.CFB.utils.cfb_new();
  for (const [path, content] of Object.entries(parts)) XLSX.CFB.utils.cfb_add(zip, path, new TextEncoder().encode(content));
  const written: unknown = XLSX.CFB.write(zip, { fileType: "zip", type: "array", compression: true });
  if (!(written instanceof Uint8Array) && !Array.isArray(written)) throw new Error("DOCX non écrit");
  return Uint8Array.from(written);
}
