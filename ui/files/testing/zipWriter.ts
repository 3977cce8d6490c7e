// Zips written entry by entry for the tests, honest or lying: each entry may
// declare other sizes in the table of contents and in its own header, reuse
// another's bytes, or carry its sizes in ZIP64 fields; and deflated streams
// of many gigabytes built from one small block repeated.
import { constants, deflateRawSync } from "node:zlib";

export interface ZipPart {
  name: string;
  // The stored bytes (deflated or not) and what they inflate to.
  stored: Uint8Array;
  size: number;
  method?: number;
  // What the table of contents and the entry's own header declare, when
  // they lie.
  declared?: number;
  localDeclared?: number;
  // Shares the stored bytes (and header) of the entry of this index.
  sameAs?: number;
}

export function deflated(content: Uint8Array | string): { stored: Uint8Array; size: number } {
  const bytes = typeof content === "string" ? new TextEncoder().encode(content) : content;
  return { stored: new Uint8Array(deflateRawSync(bytes)), size: bytes.length };
}

// `repeat` copies of `piece`, deflated to a stream whose size is about a
// thousandth of its output: one flushed block repeated, then an empty last
// block; `before` and `after` framed around it.
export function repeatedStream(before: string, piece: Uint8Array, repeat: number, after: string): { stored: Uint8Array; size: number } {
  const flushed = (bytes: Uint8Array) => new Uint8Array(deflateRawSync(bytes, { finishFlush: constants.Z_SYNC_FLUSH }));
  const block = flushed(piece);
  const head = flushed(new TextEncoder().encode(before));
  const tail = new Uint8Array(deflateRawSync(new TextEncoder().encode(after)));
  const stored = new Uint8Array(head.length + block.length * repeat + tail.length);
  stored.set(head, 0);
  for (let i = 0; i < repeat; i++) stored.set(block, head.length + i * block.length);
  stored.set(tail, head.length + block.length * repeat);
  return { stored, size: new TextEncoder().encode(before).length + piece.length * repeat + new TextEncoder().encode(after).length };
}

class Bytes {
  private chunks: number[] = [];
  get length() {
    return this.chunks.length;
  }
  u16(value: number) {
    this.chunks.push(value & 0xff, (value >>> 8) & 0xff);
  }
  u32(value: number) {
    this.u16(value & 0xffff);
    this.u16(Math.floor(value / 0x10000) & 0xffff);
  }
  u64(value: number) {
    this.u32(value % 2 ** 32);
    this.u32(Math.floor(value / 2 ** 32));
  }
  bytes(values: Uint8Array) {
    for (const value of values) this.chunks.push(value);
  }
  done(): Uint8Array {
    return Uint8Array.from(this.chunks);
  }
}

// The fields an entry's own header and its table-of-contents record share,
// in the same order: flags, method, time and date, CRC (left at 0), both
// sizes, and the lengths of the name and the extra field.
function sharedFields(into: Bytes, method: number, stored: number, size: number, name: Uint8Array, extraLength: number): void {
  into.u16(0);
  into.u16(method);
  into.u32(0);
  into.u32(0);
  into.u32(stored);
  into.u32(size);
  into.u16(name.length);
  into.u16(extraLength);
}

// A zip of the parts, with ZIP64 fields and end records when `zip64`.
export function zipOf(parts: readonly ZipPart[], options: { zip64?: boolean } = {}): Uint8Array<ArrayBuffer> {
  const zip64 = options.zip64 === true;
  const blobs: Uint8Array[] = [];
  let offset = 0;
  const offsets: number[] = [];
  const wide = (value: number) => (zip64 || value >= 0xffffffff ? 0xffffffff : value);
  for (const part of parts) {
    if (part.sameAs !== undefined) {
      offsets.push(offsets[part.sameAs]);
      continue;
    }
    const name = new TextEncoder().encode(part.name);
    const size = part.localDeclared ?? part.declared ?? part.size;
    const local = new Bytes();
    local.u32(0x04034b50);
    local.u16(zip64 ? 45 : 20);
    sharedFields(local, part.method ?? 8, wide(part.stored.length), wide(size), name, zip64 ? 20 : 0);
    local.bytes(name);
    if (zip64) {
      local.u16(1);
      local.u16(16);
      local.u64(size);
      local.u64(part.stored.length);
    }
    offsets.push(offset);
    const header = local.done();
    blobs.push(header, part.stored);
    offset += header.length + part.stored.length;
  }
  const directory = new Bytes();
  parts.forEach((part, i) => {
    const source = part.sameAs === undefined ? part : parts[part.sameAs];
    const name = new TextEncoder().encode(part.name);
    const size = part.declared ?? source.size;
    directory.u32(0x02014b50);
    directory.u16(zip64 ? 45 : 20);
    directory.u16(zip64 ? 45 : 20);
    sharedFields(directory, source.method ?? 8, wide(source.stored.length), wide(size), name, zip64 ? 28 : 0);
    directory.u16(0);
    directory.u16(0);
    directory.u16(0);
    directory.u32(0);
    directory.u32(wide(offsets[i]));
    directory.bytes(name);
    if (zip64) {
      directory.u16(1);
      directory.u16(24);
      directory.u64(size);
      directory.u64(source.stored.length);
      directory.u64(offsets[i]);
    }
  });
  const table = directory.done();
  const end = new Bytes();
  if (zip64) {
    end.u32(0x06064b50);
    end.u64(44);
    end.u16(45);
    end.u16(45);
    end.u32(0);
    end.u32(0);
    end.u64(parts.length);
    end.u64(parts.length);
    end.u64(table.length);
    end.u64(offset);
    end.u32(0x07064b50);
    end.u32(0);
    end.u64(offset + table.length);
    end.u32(1);
  }
  end.u32(0x06054b50);
  end.u16(0);
  end.u16(0);
  end.u16(zip64 ? 0xffff : parts.length);
  end.u16(zip64 ? 0xffff : parts.length);
  end.u32(table.length);
  end.u32(zip64 ? 0xffffffff : offset);
  end.u16(0);
  const all = [...blobs, table, end.done()];
  const result = new Uint8Array(all.reduce((total, blob) => total + blob.length, 0));
  let at = 0;
  for (const blob of all) {
    result.set(blob, at);
    at += blob.length;
  }
  return result;
}
