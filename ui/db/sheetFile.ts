// Opens a spreadsheet or delimited-text file that a person chose. Workbooks
// go to the spreadsheet reader as bytes; a text file is decoded first, as
// UTF-8 when its bytes are valid UTF-8 (mark or not), else as Windows-1252,
// the two encodings spreadsheet programs here save in.

import { read, type CellObject, type WorkBook } from "@e965/xlsx";
import { csvCellText } from "./format";

function startsWith(bytes: Uint8Array, signature: readonly number[]): boolean {
  return bytes.length >= signature.length && signature.every((byte, i) => bytes[i] === byte);
}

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

const utf8Mark = [0xef, 0xbb, 0xbf];

// Windows-1252 is ISO 8859-1 but for 0x80 to 0x9F, where it has "€", "’",
// "Œ" and their like (the five unassigned bytes stay C1 controls). Written
// out because some TextDecoder builds (Node's, which runs the tests) decode
// that range as Latin-1 or drop it.
const windows1252High =
  "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ";

function decodeWindows1252(bytes: Uint8Array): string {
  const characters: string[] = [];
  for (const byte of bytes) {
    characters.push(byte >= 0x80 && byte <= 0x9f ? windows1252High[byte - 0x80] : String.fromCharCode(byte));
  }
  return characters.join("");
}

// A file that declares UTF-8 with its mark is read so, a stray byte replaced.
export function decodeText(bytes: Uint8Array): string {
  if (startsWith(bytes, utf8Mark)) return new TextDecoder("utf-8").decode(bytes);
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return decodeWindows1252(bytes);
  }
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
