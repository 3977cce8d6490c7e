// Opens a spreadsheet or delimited-text file that a person chose. Workbooks
// go to the spreadsheet reader as bytes; a text file is decoded first.

import { read, type CellObject, type WorkBook } from "@e965/xlsx";
import { csvCellText } from "./format";
import { decodeText, startsWith } from "./textDecoding";

const zip = [0x50, 0x4b];
const compoundFile = [0xd0, 0xcf, 0x11, 0xe0];
const utf16Marks = [
  [0xff, 0xfe],
  [0xfe, 0xff],
];

// Zipped and compound workbooks, UTF-16 text with its mark, and any other
// file with a NUL byte near its start are left to the reader's own detection.
function isBinary(bytes: Uint8Array): boolean {
  if (startsWith(bytes, zip) || startsWith(bytes, compoundFile)) return true;
  if (utf16Marks.some((mark) => startsWith(bytes, mark))) return true;
  return bytes.subarray(0, 1024).includes(0);
}

// Only the first sheet's cell values are wanted: no other sheet, no display
// texts, formulas or styles.
const valuesOnly = { sheets: 0, dense: true, cellText: false, cellHTML: false, cellFormula: false, cellStyles: false } as const;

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
// The workbook of the file, holding its first sheet.
export function readSheetFile(bytes: Uint8Array, options: { cellDates: boolean }): WorkBook {
  if (isBinary(bytes)) return read(bytes, { type: "array", raw: true, cellDates: options.cellDates, ...valuesOnly });
  const workbook = read(decodeText(bytes), { type: "string", raw: true, cellDates: options.cellDates, ...valuesOnly });
  restoreTexts(workbook);
  return workbook;
}
