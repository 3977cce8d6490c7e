// Test support: a new database on the real host, the catalogue's modules as a
// freshly loaded page has them, and a temporary folder for the files it saves.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { vi } from "vitest";
import type { TestHost } from "../../testing/host";
import type { ProductRow } from "../productRow";
import { chosenFile } from "../../files/testing/testFiles";

let host: TestHost | undefined;
let folder: string | undefined;

export async function freshCatalogue() {
  vi.resetModules();
  const { startTestHost } = await import("../../testing/host");
  const started = await startTestHost();
  host = started;
  const saved = mkdtempSync(join(tmpdir(), "zanvek-catalogue-"));
  folder = saved;
  const data = await import("../catalogueData");
  const imports = await import("../importProducts");
  const files = await import("../catalogueFiles");
  const { readImportFile } = await import("../importFile");
  const { selectRows } = await import("../../db/access");
  const importFile = async (name: string, bytes: Uint8Array) => imports.importProducts(await readImportFile(chosenFile(name, bytes)));
  const product = async (code: string) => (await selectRows("SELECT * FROM products WHERE code=$1", [code]))[0];
  const products = () => selectRows<ProductRow>("SELECT * FROM products ORDER BY code");
  const movements = () => selectRows("SELECT product_id, type, quantity, reason, reference FROM stock_movements ORDER BY id");
  // A raw write, on the database the page has opened and filled first.
  const execute = async (sql: string) => {
    await selectRows("SELECT 1");
    return started.rawCall("execute_sqlite_transaction", { statements: [{ sql, params: [] }] });
  };
  return { ...data, ...imports, ...files, selectRows, importFile, product, products, movements, execute, host: started, folder: saved };
}

// For afterEach: ends the host and removes the folder.
export async function closeCatalogue(): Promise<void> {
  if (host) await host.close();
  host = undefined;
  globalThis.__ZANVEK__ = undefined;
  if (folder) rmSync(folder, { recursive: true, force: true });
  folder = undefined;
}
