// Test support: the real host with its save dialogs recorded, and a temporary
// folder for the saved documents.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startTestHost, type TestHost } from "../../testing/host";

export interface SaveDialogCall {
  title: unknown;
  defaultPath: unknown;
  filters: unknown;
}

export interface DocumentHost {
  host: TestHost;
  folder: string;
  dialogs: SaveDialogCall[];
  // The texts of the questions asked, in order.
  questions: unknown[];
  // The next save dialog answers this file of the folder.
  saveAs(fileName: string): string;
  close(): Promise<void>;
}

export async function startDocumentHost(): Promise<DocumentHost> {
  const host = await startTestHost();
  const folder = mkdtempSync(join(tmpdir(), "zanvek-documents-"));
  const dialogs: SaveDialogCall[] = [];
  const questions: unknown[] = [];
  globalThis.__ZANVEK__ = {
    invoke: (command, args = {}) => {
      if (command === "dialog|save") dialogs.push({ title: args.title, defaultPath: args.defaultPath, filters: args.filters });
      if (command === "dialog|message") questions.push(args.message);
      return host.bridge.invoke(command, args);
    },
  };
  return {
    host,
    folder,
    dialogs,
    questions,
    saveAs: (fileName) => {
      const path = join(folder, fileName);
      host.scriptSave(path);
      return path;
    },
    close: async () => {
      await host.close();
      globalThis.__ZANVEK__ = undefined;
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
