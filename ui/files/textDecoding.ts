// Decodes a text file a person chose: as UTF-8 when its bytes are valid
// UTF-8 (mark or not), else as Windows-1252, the two encodings spreadsheet
// programs here save in. Kept apart from the spreadsheet reader, which a
// page that only decodes text need not load.

export function startsWith(bytes: Uint8Array, signature: readonly number[]): boolean {
  return bytes.length >= signature.length && signature.every((byte, i) => bytes[i] === byte);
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
