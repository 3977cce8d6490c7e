// A file offered through the save dialog and written whole, then told: a
// cancelled dialog writes nothing and says nothing; a failed dialog or write
// says why.
import { errorText } from "../db/errors";
import { askSavePath, writeWholeFile, type FileFilter } from "../platform";
import type { Notify } from "./notices";

export interface SaveRequest {
  title: string;
  fileName: string;
  filter: FileFilter;
}

export async function saveFileThenTell(
  request: SaveRequest,
  bytes: () => Uint8Array | Promise<Uint8Array>,
  done: string,
  notify: Notify,
): Promise<void> {
  try {
    const path = await askSavePath({ title: request.title, defaultPath: request.fileName, filters: [request.filter] });
    if (path === null) return;
    await writeWholeFile(path, await bytes());
  } catch (error) {
    notify(`Enregistrement du fichier impossible : ${errorText(error)}`, "error");
    return;
  }
  notify(done);
}
