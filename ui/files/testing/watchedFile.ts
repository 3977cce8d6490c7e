// A chosen file that counts its reads, for the tests of the imports.
import type { ChosenFile } from "../chosenFile";

export interface WatchedFile extends ChosenFile {
  // How many times its bytes were asked for.
  reads: number;
}

// A picked file of `size` bytes that counts its reads: whether an import
// read it shows without making the bytes.
export function watchedFile(name: string, size: number): WatchedFile {
  return {
    name,
    size,
    reads: 0,
    async arrayBuffer() {
      this.reads += 1;
      return new ArrayBuffer(0);
    },
  };
}
