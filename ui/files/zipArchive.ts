// The table of contents at the end of a zip file (XLSX and DOCX are zips):
// each entry's name, compression and the sizes it declares, read without
// inflating anything.

export interface ZipEntry {
  name: string;
  // 0 stored, 8 deflated.
  method: number;
  compressedSize: number;
  // What the entry declares it inflates to; a ZIP64 entry's 0xFFFFFFFF
  // counts as the 4 Go it stands for at least.
  size: number;
  headerOffset: number;
}

const endSignature = 0x06054b50;
const entrySignature = 0x02014b50;
const localSignature = 0x04034b50;
const endRecordLength = 22;

export function isZip(bytes: Uint8Array): boolean {
  return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b;
}

function view(bytes: Uint8Array): DataView {
  return new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
}

function endRecordAt(data: DataView): number {
  // The record ends the file, after a comment of at most 65,535 bytes.
  const lowest = Math.max(0, data.byteLength - endRecordLength - 0xffff);
  for (let at = data.byteLength - endRecordLength; at >= lowest; at--) {
    if (data.getUint32(at, true) === endSignature) return at;
  }
  throw new Error("Fichier compressé illisible : sommaire introuvable.");
}

export function zipEntries(bytes: Uint8Array): ZipEntry[] {
  const data = view(bytes);
  const end = endRecordAt(data);
  const count = data.getUint16(end + 10, true);
  let at = data.getUint32(end + 16, true);
  const entries: ZipEntry[] = [];
  const names = new TextDecoder();
  for (let i = 0; i < count; i++) {
    if (at + 46 > data.byteLength || data.getUint32(at, true) !== entrySignature) {
      throw new Error("Fichier compressé illisible : sommaire abîmé.");
    }
    const nameLength = data.getUint16(at + 28, true);
    const extraLength = data.getUint16(at + 30, true);
    const commentLength = data.getUint16(at + 32, true);
    entries.push({
      name: names.decode(bytes.subarray(at + 46, at + 46 + nameLength)),
      method: data.getUint16(at + 10, true),
      compressedSize: data.getUint32(at + 20, true),
      size: data.getUint32(at + 24, true),
      headerOffset: data.getUint32(at + 42, true),
    });
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

// What all the entries declare they inflate to.
export function declaredZipSize(bytes: Uint8Array): number {
  return zipEntries(bytes).reduce((total, entry) => total + entry.size, 0);
}

// The entry's bytes as stored (compressed or not), after its local header.
export function storedBytes(bytes: Uint8Array<ArrayBuffer>, entry: ZipEntry): Uint8Array<ArrayBuffer> {
  const data = view(bytes);
  const at = entry.headerOffset;
  if (at + 30 > data.byteLength || data.getUint32(at, true) !== localSignature) {
    throw new Error("Fichier compressé illisible : élément abîmé.");
  }
  const start = at + 30 + data.getUint16(at + 26, true) + data.getUint16(at + 28, true);
  return bytes.subarray(start, start + entry.compressedSize);
}
