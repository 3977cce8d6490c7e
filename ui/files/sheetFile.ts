// Opens a spreadsheet or delimited-text file that a person chose. Workbooks
// go to the spreadsheet reader as bytes; a text file is decoded first.

import { CFB, read, utils, type CellObject, type WorkBook } from "@e965/xlsx";
import { csvCellText } from "../db/format";
import { checkTableSize, importRowLimit, workbookContentLimitMb } from "./importBounds";
import { checkOpenQuotes } from "./openQuote";
import { decodeText, startsWith } from "./textDecoding";
import { entryBytes, isZip, zipEntries } from "./zipArchive";

const savedBy = "Excel ou LibreOffice";

const compoundFile = [0xd0, 0xcf, 0x11, 0xe0];
const utf16Marks = [
  [0xff, 0xfe],
  [0xfe, 0xff],
];

// Zipped and compound workbooks, UTF-16 text with its mark, and any other
// file with a NUL byte near its start are left to the reader's own detection.
function isBinary(bytes: Uint8Array): boolean {
  if (isZip(bytes) || startsWith(bytes, compoundFile)) return true;
  if (utf16Marks.some((mark) => startsWith(bytes, mark))) return true;
  return bytes.subarray(0, 1024).includes(0);
}

// Only the first sheet's cell values are wanted: no other sheet, no display
// texts, formulas or styles; and no row past the one that shows the sheet
// too long.
const valuesOnly = {
  sheets: 0,
  dense: true,
  cellText: false,
  cellHTML: false,
  cellFormula: false,
  cellStyles: false,
  sheetRows: importRowLimit + 2,
} as const;

// Takes back the apostrophe that the catalogue's CSV export puts before a
// text that could start a formula.
function restoreTexts(workbook: WorkBook): void {
  for (const sheet of Object.values(workbook.Sheets)) {
    const grid: CellObject[][] | undefined = sheet["!data"];
    for (const line of grid ?? []) {
      for (const cell of line ?? []) {
        if (cell?.t === "s" && typeof cell.v === "string") cell.v = csvCellText(cell.v);
      }
    }
  }
}

// The workbook's zip inflated here, within its bound, and handed to the
// reader stored as is: the reader then inflates nothing, whatever the
// file's headers declare.
async function inflatedZip(bytes: Uint8Array<ArrayBuffer>): Promise<Uint8Array> {
  const container = CFB.utils.cfb_new();
  for (const entry of zipEntries(bytes, workbookContentLimitMb, savedBy)) {
    if (entry.name.endsWith("/")) continue;
    CFB.utils.cfb_add(container, entry.name, await entryBytes(bytes, entry, savedBy));
  }
  const written: unknown = CFB.write(container, { fileType: "zip", type: "array", compression: false });
  if (written instanceof Uint8Array) return written;
  if (Array.isArray(written)) return Uint8Array.from(written);
  throw new Error(unreadableText);
}

const unreadableText = `Classeur illisible : enregistrez-le de nouveau depuis ${savedBy} en XLSX, XLS ou CSV.`;

// The reader's own failures are English and name its inner workings.
function readOrRefuse(read: () => WorkBook): WorkBook {
  try {
    return read();
  } catch {
    throw new Error(unreadableText);
  }
}

// A text file keeps every cell as the typed text (`raw`), so that "4,5" and
// "31/12/2027" are not read the English way. `cellDates` gives date cells of
// a workbook as dates rather than day numbers.
async function readWorkbook(bytes: Uint8Array<ArrayBuffer>, cellDates: boolean): Promise<WorkBook> {
  if (isBinary(bytes)) {
    const content = isZip(bytes) ? await inflatedZip(bytes) : bytes;
    return readOrRefuse(() => read(content, { type: "array", raw: true, cellDates, ...valuesOnly }));
  }
  const text = decodeText(bytes);
  checkOpenQuotes(text);
  const workbook = readOrRefuse(() => read(text, { type: "string", raw: true, cellDates, ...valuesOnly }));
  restoreTexts(workbook);
  return workbook;
}

// The used area of the first sheet, before its cells are turned into rows.
// Read no further than the row past the bound, it ends there when the sheet
// goes on (its declared area may reach farther than its cells).
function checkFirstSheet(workbook: WorkBook): void {
  const first = workbook.SheetNames[0];
  const sheet = first === undefined ? undefined : workbook.Sheets[first];
  const area = sheet?.["!ref"];
  if (area === undefined) return;
  const { s, e } = utils.decode_range(area);
  checkTableSize(e.r - s.r + 1, e.c - s.c + 1);
}

// The workbook of the file, holding its first sheet; refused when that sheet
// passes the import's bounds.
export async function readSheetFile(bytes: Uint8Array<ArrayBuffer>, options: { cellDates: boolean }): Promise<WorkBook> {
  const workbook = await readWorkbook(bytes, options.cellDates);
  checkFirstSheet(workbook);
  return workbook;
}
