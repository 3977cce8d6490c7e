// Opens a spreadsheet or delimited-text file that a person chose. Workbooks
// go to the spreadsheet reader as bytes; a text file is decoded first.

import { read, utils, type CellObject, type WorkBook } from "@e965/xlsx";
import { csvCellText } from "./format";
import { checkDeclaredContent, checkTableSize, importRowLimit, workbookContentLimitMb } from "./importBounds";
import { decodeText, startsWith } from "./textDecoding";
import { isZip } from "./zipDirectory";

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

// A text file keeps every cell as the typed text (`raw`), so that "4,5" and
// "31/12/2027" are not read the English way. `cellDates` gives date cells of
// a workbook as dates rather than day numbers.
function readWorkbook(bytes: Uint8Array, cellDates: boolean): WorkBook {
  if (isBinary(bytes)) {
    checkDeclaredContent(bytes, workbookContentLimitMb);
    return read(bytes, { type: "array", raw: true, cellDates, ...valuesOnly });
  }
  const workbook = read(decodeText(bytes), { type: "string", raw: true, cellDates, ...valuesOnly });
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
export function readSheetFile(bytes: Uint8Array, options: { cellDates: boolean }): WorkBook {
  const workbook = readWorkbook(bytes, options.cellDates);
  checkFirstSheet(workbook);
  return workbook;
}
