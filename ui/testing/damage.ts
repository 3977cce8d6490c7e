// Damages one page of a closed SQLite file, as a failing disk or a cut write
// would: the page's b-tree header is overwritten, so the file still opens and
// every page but that one reads.
import { closeSync, openSync, readSync, writeSync } from "node:fs";

// The page size from the file's header (1 stands for 65,536).
function pageSize(fd: number): number {
  const field = Buffer.alloc(2);
  readSync(fd, field, 0, 2, 16);
  const size = field.readUInt16BE(0);
  return size === 1 ? 65536 : size;
}

// `page` counts from 1, as SQLite's root pages do; page 1 holds the schema.
export function damagePage(file: string, page: number): void {
  if (page < 2) throw new Error("page 1 would make the whole file unreadable");
  const fd = openSync(file, "r+");
  try {
    writeSync(fd, Buffer.alloc(8, 0xff), 0, 8, (page - 1) * pageSize(fd));
  } finally {
    closeSync(fd);
  }
}
