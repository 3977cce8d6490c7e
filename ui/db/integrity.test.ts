// The integrity check after the opening, on real files: a sound one, ones
// with a page damaged on disk, and one whose damage stops the opening.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { damagePage } from "../testing/damage";
import { startTestHost, type TestHost } from "../testing/host";
import { freshLayer } from "./testing/dataHelpers";

let host: TestHost | undefined;
let dataDir: string | undefined;

afterEach(async () => {
  globalThis.__ZANVEK__ = undefined;
  if (host) await host.close();
  host = undefined;
  if (dataDir) rmSync(dataDir, { recursive: true, force: true });
  dataDir = undefined;
});

// A pharmacy's database, closed, then the page of table `name` damaged on disk.
async function damagedDatabase(name = "expenses"): Promise<string> {
  const folder = mkdtempSync(join(tmpdir(), "zanvek-damaged-"));
  host = await startTestHost({ dataDir: folder });
  const layer = await freshLayer();
  await layer.writeBatch([
    { sql: "INSERT INTO expenses(date, category, label, amount) VALUES ($1,$2,$3,$4)", params: ["2026-03-02", "Loyer", "Mars", 150000] },
  ]);
  const [table] = await layer.selectRows<{ rootpage: number }>("SELECT rootpage FROM sqlite_master WHERE name = $1", [name]);
  await host.close();
  host = undefined;
  // Closed cleanly, the file holds every page: none is left in a journal.
  expect(existsSync(join(folder, "zanvek.db-wal"))).toBe(false);
  damagePage(join(folder, "zanvek.db"), table.rootpage);
  return folder;
}

const kind = "Base de données endommagée : des pages du fichier zanvek.db sont illisibles.";

describe("the integrity check after the opening", () => {
  it("finds nothing in a sound file", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    await layer.openDatabase();
    expect(await layer.checkDatabaseDamage()).toBeNull();
    expect(layer.currentDamage()).toBeNull();
  });

  it("names a damaged page in one short line, SQLite's finding apart, and leaves the opening to succeed", async () => {
    dataDir = await damagedDatabase();
    host = await startTestHost({ dataDir });
    const layer = await freshLayer();
    expect(await layer.selectRows("SELECT value FROM settings WHERE key = 'pharmacy_name'")).toEqual([{ value: "ZANVEK" }]);

    const told = vi.fn();
    layer.subscribeDamage(told);
    const damage = await layer.checkDatabaseDamage();
    expect(damage?.kind).toBe(kind);
    expect(damage?.detail).not.toBe("");
    expect(layer.currentDamage()).toEqual(damage);
    expect(told).toHaveBeenCalledTimes(1);
  });

  it("finds the damage that made the opening fail", async () => {
    dataDir = await damagedDatabase("settings");
    host = await startTestHost({ dataDir });
    const layer = await freshLayer();
    await expect(layer.openDatabase()).rejects.toBeDefined();
    expect((await layer.damageOfUnopened())?.kind).toBe(kind);
  });

  it("finds none when an opening failed on a sound file", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    expect(await layer.damageOfUnopened()).toBeNull();
  });
});
