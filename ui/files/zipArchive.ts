// The entries of a zip file (XLSX and DOCX are zips), checked before any of
// them inflates: the table of contents at the end and each entry's own
// header must declare the same sizes, the entries must lie apart inside the
// file, and what they declare must fit the bound. An entry then inflates as
// a stream, its output counted as it comes and stopped past what it
// declared, so no file gives more than it was let in on.

import { tooMuchContentText } from "./importBounds";

export interface ZipEntry {
  name: string;
  // 0 stored, 8 deflated.
  method: number;
  compressedSize: number;
  // What the entry declares it inflates to.
  size: number;
  // Where its stored bytes start, after its own header.
  dataStart: number;
}

// Whom to ask for the file again, in every refusal: "Word ou LibreOffice".
export type SavedBy = string;

const endSignature = 0x06054b50;
const zip64LocatorSignature = 0x07064b50;
const zip64EndSignature = 0x06064b50;
const entrySignature = 0x02014b50;
const localSignature = 0x04034b50;
const endRecordLength = 22;
const wide = 0xffffffff;
const megabyte = 1024 * 1024;

export function isZip(bytes: Uint8Array): boolean {
  return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b;
}

function damaged(savedBy: SavedBy, what: string): Error {
  return new Error(`Fichier compressé abîmé (${what}) : enregistrez-le de nouveau depuis ${savedBy}.`);
}

class Reader {
  private readonly data: DataView;
  constructor(
    readonly bytes: Uint8Array,
    private readonly savedBy: SavedBy,
  ) {
    this.data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  fail(what: string): never {
    throw damaged(this.savedBy, what);
  }

  // Reads past the file's end are a damaged file, not a RangeError.
  u16(at: number): number {
    if (at < 0 || at + 2 > this.data.byteLength) this.fail("sommaire tronqué");
    return this.data.getUint16(at, true);
  }

  u32(at: number): number {
    if (at < 0 || at + 4 > this.data.byteLength) this.fail("sommaire tronqué");
    return this.data.getUint32(at, true);
  }

  u64(at: number): number {
    const value = this.u32(at) + this.u32(at + 4) * 2 ** 32;
    if (!Number.isSafeInteger(value)) this.fail("taille impossible");
    return value;
  }
}

function endRecordAt(reader: Reader): number {
  // The record ends the file, after a comment of at most 65,535 bytes.
  const lowest = Math.max(0, reader.bytes.length - endRecordLength - 0xffff);
  for (let at = reader.bytes.length - endRecordLength; at >= lowest; at--) {
    if (reader.u32(at) === endSignature) return at;
  }
  return reader.fail("sommaire introuvable");
}

// The number of entries and where the table of contents starts; a ZIP64
// file gives them in its own end record, located just before the plain one.
function directory(reader: Reader): { count: number; start: number; end: number } {
  const end = endRecordAt(reader);
  const count = reader.u16(end + 10);
  const start = reader.u32(end + 16);
  if (count !== 0xffff && start !== wide) return { count, start, end };
  const locator = end - 20;
  if (locator < 0 || reader.u32(locator) !== zip64LocatorSignature) return { count, start, end };
  const record = reader.u64(locator + 8);
  if (reader.u32(record) !== zip64EndSignature) reader.fail("sommaire ZIP64 introuvable");
  return { count: reader.u64(record + 32), start: reader.u64(record + 48), end: record };
}

// The ZIP64 extra field gives, in this order, each of the sizes and the
// offset that its record left at 0xFFFFFFFF.
function zip64Values(reader: Reader, extraStart: number, extraLength: number, wanted: boolean[]): number[] {
  const values: number[] = [];
  for (let at = extraStart; at + 4 <= extraStart + extraLength; ) {
    const id = reader.u16(at);
    const length = reader.u16(at + 2);
    if (id === 0x0001) {
      let field = at + 4;
      for (const want of wanted) {
        if (!want) continue;
        if (field + 8 > at + 4 + length) reader.fail("champ ZIP64 incomplet");
        values.push(reader.u64(field));
        field += 8;
      }
      return values;
    }
    at += 4 + length;
  }
  return wanted.some(Boolean) ? reader.fail("champ ZIP64 absent") : values;
}

// An entry's own header carries both sizes in that field once it has it.
function withZip64(reader: Reader, declared: number[], extraStart: number, extraLength: number, both = false): number[] {
  const any = declared.some((value) => value === wide);
  const wanted = declared.map((value) => value === wide || (both && any));
  const found = zip64Values(reader, extraStart, extraLength, wanted);
  return declared.map((value, i) => (wanted[i] ? (found.shift() ?? value) : value));
}

// The entry's own header must agree with the table of contents (one written
// with a trailing descriptor may leave its sizes at 0 there).
function checkedEntry(reader: Reader, at: number, savedBy: SavedBy): { entry: ZipEntry; headerStart: number; next: number } {
  if (reader.u32(at) !== entrySignature) reader.fail("sommaire abîmé");
  const flags = reader.u16(at + 8);
  const method = reader.u16(at + 10);
  const nameLength = reader.u16(at + 28);
  const extraLength = reader.u16(at + 30);
  const commentLength = reader.u16(at + 32);
  const [size, compressedSize, headerStart] = withZip64(
    reader,
    [reader.u32(at + 24), reader.u32(at + 20), reader.u32(at + 42)],
    at + 46 + nameLength,
    extraLength,
  );
  const name = new TextDecoder().decode(reader.bytes.subarray(at + 46, at + 46 + nameLength));
  if (flags & 0x41) throw new Error(`Fichier protégé par un mot de passe : enlevez la protection et enregistrez-le de nouveau depuis ${savedBy}.`);
  if (method !== 0 && method !== 8) {
    throw new Error(`Fichier compressé avec une méthode de compression non prise en charge : enregistrez-le de nouveau depuis ${savedBy}.`);
  }
  if (method === 0 && size !== compressedSize) reader.fail("tailles contradictoires");
  if (reader.u32(headerStart) !== localSignature) reader.fail("élément introuvable");
  const localName = reader.u16(headerStart + 26);
  const localExtra = reader.u16(headerStart + 28);
  const [localSize, localCompressed] = withZip64(
    reader,
    [reader.u32(headerStart + 22), reader.u32(headerStart + 18)],
    headerStart + 30 + localName,
    localExtra,
    true,
  );
  const described = (reader.u16(headerStart + 6) & 0x08) !== 0;
  const agree = localSize === size && localCompressed === compressedSize;
  if (!agree && !(described && localSize === 0 && localCompressed === 0)) reader.fail("tailles contradictoires");
  if (reader.u16(headerStart + 8) !== method) reader.fail("méthodes contradictoires");
  const dataStart = headerStart + 30 + localName + localExtra;
  return { entry: { name, method, compressedSize, size, dataStart }, headerStart, next: at + 46 + nameLength + extraLength + commentLength };
}

// Every entry, once the whole table is checked: each lies inside the file
// before the table, apart from the others, and all together declare no more
// than `limitMb` once inflated.
export function zipEntries(bytes: Uint8Array, limitMb: number, savedBy: SavedBy): ZipEntry[] {
  const reader = new Reader(bytes, savedBy);
  const { count, start, end } = directory(reader);
  const entries: ZipEntry[] = [];
  const spans: [number, number][] = [];
  let declared = 0;
  for (let i = 0, at = start; i < count; i++) {
    if (at >= end) reader.fail("sommaire abîmé");
    const { entry, headerStart, next } = checkedEntry(reader, at, savedBy);
    const dataEnd = entry.dataStart + entry.compressedSize;
    if (dataEnd > start) reader.fail("élément hors du fichier");
    spans.push([headerStart, dataEnd]);
    entries.push(entry);
    declared += entry.size;
    at = next;
  }
  spans.sort((a, b) => a[0] - b[0]);
  for (let i = 1; i < spans.length; i++) if (spans[i][0] < spans[i - 1][1]) reader.fail("éléments qui se chevauchent");
  if (declared > limitMb * megabyte) throw new Error(tooMuchContentText(declared, limitMb));
  return entries;
}

// The inflater hands back all it can make of what it is given at once: given
// small pieces, it makes small pieces (at most some thousand times theirs).
const pieceSize = 4096;

function inPieces(bytes: Uint8Array<ArrayBuffer>): ReadableStream<Uint8Array<ArrayBuffer>> {
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) {
        controller.close();
        return;
      }
      controller.enqueue(bytes.subarray(at, at + pieceSize));
      at += pieceSize;
    },
  });
}

// Hands the entry's inflated bytes to `take` as they come, until `take` says
// it has enough. An entry that inflates to more or less than it declared,
// or that does not inflate at all, is refused.
export async function inflateEntry(
  bytes: Uint8Array<ArrayBuffer>,
  entry: ZipEntry,
  savedBy: SavedBy,
  take: (piece: Uint8Array) => boolean,
): Promise<void> {
  const source = inPieces(bytes.subarray(entry.dataStart, entry.dataStart + entry.compressedSize));
  const stream = entry.method === 0 ? source : source.pipeThrough(new DecompressionStream("deflate-raw"));
  const reader = stream.getReader();
  let length = 0;
  try {
    for (;;) {
      let piece: ReadableStreamReadResult<Uint8Array>;
      try {
        piece = await reader.read();
      } catch {
        throw damaged(savedBy, "contenu qui ne se décompresse pas");
      }
      if (piece.done) break;
      length += piece.value.byteLength;
      if (length > entry.size) throw damaged(savedBy, "contenu plus grand que sa taille annoncée");
      if (!take(piece.value)) return;
    }
    if (length !== entry.size) throw damaged(savedBy, "contenu plus petit que sa taille annoncée");
  } finally {
    void reader.cancel().catch(() => undefined);
  }
}

// The entry's whole content, for the parts a reader needs whole.
export async function entryBytes(bytes: Uint8Array<ArrayBuffer>, entry: ZipEntry, savedBy: SavedBy): Promise<Uint8Array<ArrayBuffer>> {
  const whole = new Uint8Array(entry.size);
  let at = 0;
  await inflateEntry(bytes, entry, savedBy, (piece) => {
    whole.set(piece, at);
    at += piece.byteLength;
    return true;
  });
  return whole;
}
