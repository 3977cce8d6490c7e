// Damages one page of a closed SQLite file, as a failing disk or a cut write
// would: the page's b-tree header overwritten (the file still opens and every
// page but that one reads), the whole page zeroed, or the whole page made of
// random bytes.
import { closeSync, openSync, readSync, writeSync } from "node:fs";

export type Damage = "header" | "zeroed" | "random";

// The page size from the file's header (1 stands for 65,536).
function pageSize(fd: number): number {
  const field = Buffer.alloc(2);
  readSync(fd, field, 0, 2, 16);
  const size = field.readUInt16BE(0);
  return size === 1 ? 65536 : size;
}

// The same bytes at every run, from a seed.
function randomBytes(length: number, seed: number): Buffer {
  const bytes = Buffer.alloc(length);
  let state = seed >>> 0 || 1;
  for (let i = 0; i < length; i += 1) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

function damageBytes(damage: Damage, size: number, page: number): Buffer {
  if (damage === "header") return Buffer.alloc(8, 0xff);
  if (damage === "zeroed") return Buffer.alloc(size, 0);
  return randomBytes(size, page);
}

// `page` counts from 1, as SQLite's root pages do; page 1 holds the schema.
export function damagePage(file: string, page: number, damage: Damage = "header"): void {
  if (page < 2) throw new Error("page 1 would make the whole file unreadable");
  const fd = openSync(file, "r+");
  try {
    const size = pageSize(fd);
    writeSync(fd, damageBytes(damage, size, page), 0, undefined, (page - 1) * size);
  } finally {
    closeSync(fd);
  }
}
