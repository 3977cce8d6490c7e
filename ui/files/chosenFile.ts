// A file a person picked for an import. The spreadsheet reader holds many
// times a file's size while it reads, and a page that runs out of memory is
// lost: a file over the limit is refused before a byte of it is read.

export interface ChosenFile {
  readonly name: string;
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

const megabyte = 1024 * 1024;
export const importSizeLimitMb = 20;

export function tooLargeText(size: number): string {
  return (
    `Fichier trop volumineux (${Math.ceil(size / megabyte)} Mo) : un import accepte ${importSizeLimitMb} Mo au plus. ` +
    "Découpez-le en plusieurs fichiers."
  );
}

// The file's bytes, or a refusal at once when it is over the limit.
export async function readChosenFile(file: ChosenFile): Promise<ArrayBuffer> {
  if (file.size > importSizeLimitMb * megabyte) throw new Error(tooLargeText(file.size));
  return file.arrayBuffer();
}
