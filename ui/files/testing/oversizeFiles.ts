// Import files past the import's bounds, for the tests of both imports: long
// or wide sheets as CSV or XLSX, and zips whose table of contents declares
// more than they hold.
import * as XLSX from "@e965/xlsx";

// `count` lines after a header of `width` columns, "Code" and "Nom" first.
export function sheetLines(count: number, width = 2): string[][] {
  const head = Array.from({ length: width }, (_, c) => (c === 0 ? "Code" : c === 1 ? "Nom" : `Colonne ${c}`));
  const line = (i: number) => head.map((_, c) => (c === 0 ? `L-${i}` : c === 1 ? `Ligne ${i}` : "1"));
  return [head, ...Array.from({ length: count }, (_, i) => line(i))];
}

export function csvOf(lines: string[][]): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(lines.map((line) => line.join(";")).join("\n"));
}

export function xlsxOf(lines: string[][]): Uint8Array<ArrayBuffer> {
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, XLSX.utils.aoa_to_sheet(lines), "Feuille");
  const written: unknown = XLSX.write(workbook, { type: "array", bookType: "xlsx", compression: true });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");
  return new Uint8Array(written);
}

// The zip with its entry `name` declaring `size` bytes once inflated, in
// its table of contents and its own header alike.
export function declaring(zip: Uint8Array, name: string, size: number): Uint8Array<ArrayBuffer> {
  const copy = zip.slice();
  const data = new DataView(copy.buffer);
  // Table-of-contents records follow one another from the first entry's.
  const end = copy.length - 22;
  let at = data.getUint32(end + 16, true);
  for (let i = 0; i < data.getUint16(end + 10, true); i++) {
    const nameLength = data.getUint16(at + 28, true);
    if (new TextDecoder().decode(copy.subarray(at + 46, at + 46 + nameLength)) === name) {
      data.setUint32(at + 24, size, true);
      data.setUint32(data.getUint32(at + 42, true) + 22, size, true);
    }
    at += 46 + nameLength + data.getUint16(at + 30, true) + data.getUint16(at + 32, true);
  }
  return copy;
}
