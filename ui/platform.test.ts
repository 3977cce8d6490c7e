import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { askOkCancel, askSavePath, isInApp, loadSqlDatabase, writeWholeFile } from "./platform";
import { startTestHost, type TestHost } from "./testing/host";

describe("the platform module against the real host", () => {
  let host: TestHost;
  let outside: string;

  beforeEach(async () => {
    host = await startTestHost();
    outside = mkdtempSync(join(tmpdir(), "zanvek-outside-"));
  });

  afterEach(async () => {
    expect(await host.close()).toBe(0);
    rmSync(outside, { recursive: true, force: true });
  });

  it("opens the database in the data folder, writes and reads rows with their types and column order", async () => {
    expect(isInApp()).toBe(true);
    const db = await loadSqlDatabase("sqlite:zanvek.db");
    expect(db.name).toBe("sqlite:zanvek.db");
    expect(existsSync(join(host.dataDir, "zanvek.db"))).toBe(true);

    await db.execute("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, price REAL, stock INTEGER, lot TEXT)");
    const inserted = await db.execute("INSERT INTO products (name, price, stock, lot) VALUES ($1, $2, $3, $4)", [
      "Paracétamol 500 mg",
      1250.5,
      40,
      null,
    ]);
    expect(inserted).toEqual({ rowsAffected: 1, lastInsertId: 1 });

    const rows = await db.select("SELECT stock, name, id, price, lot FROM products WHERE name = $2 AND stock > $1", [
      10,
      "Paracétamol 500 mg",
    ]);
    expect(rows).toEqual([{ stock: 40, name: "Paracétamol 500 mg", id: 1, price: 1250.5, lot: null }]);
    expect(Object.keys(rows[0])).toEqual(["stock", "name", "id", "price", "lot"]);

    // Texts that come back in later cells and rows, beside numbers that read alike.
    await db.execute("INSERT INTO products (name, price, stock, lot) VALUES ($1, 0, 0, $1), ($2, 1, 40, $3), ($1, 2, 0, $4)", [
      "Paracétamol 500 mg",
      "40",
      "LOT-A",
      "1",
    ]);
    expect(await db.select("SELECT name, lot, stock, price FROM products ORDER BY id")).toEqual([
      { name: "Paracétamol 500 mg", lot: null, stock: 40, price: 1250.5 },
      { name: "Paracétamol 500 mg", lot: "Paracétamol 500 mg", stock: 0, price: 0 },
      { name: "40", lot: "LOT-A", stock: 40, price: 1 },
      { name: "Paracétamol 500 mg", lot: "1", stock: 0, price: 2 },
    ]);
  });

  it("reads back every value of columns of every mix, long or short", async () => {
    const db = await loadSqlDatabase("sqlite:zanvek.db");
    const many = <T,>(make: (row: number) => T): T[] => Array.from({ length: 150 }, (_, row) => make(row));
    const columns: Record<string, (string | number | null)[]> = {
      units: many((row) => (row % 7 === 0 ? null : ["Boîte", "Flacon", ""][row % 3])),
      names: many((row) => (row === 3 ? null : row === 4 ? "" : `Sirop « ${row} » "é" \\ \n 😀`)),
      lots: many((row) => (row === 120 ? "a\x7fb" : row === 5 ? null : `LOT-${row}`)),
      codes: many((row) => (row === 149 ? 12 : row === 0 ? null : String(row))),
      prices: many((row) => (row % 2 ? row * 1.5 : -row - 1)),
      factors: many(() => 10),
      expiries: many((row) => `Péremption le ${2000 + (row % 100)}-12-31`),
    };
    const names = Object.keys(columns);
    await db.execute(`CREATE TABLE mixed (${names.join(", ")})`);
    const placeholders = many((row) => `(${names.map((_, column) => `$${row * names.length + column + 1}`).join(", ")})`);
    await db.execute(
      `INSERT INTO mixed VALUES ${placeholders.join(", ")}`,
      many((row) => row).flatMap((row) => names.map((name) => columns[name][row])),
    );
    const expected = many((row) => row).map((row) => Object.fromEntries(names.map((name) => [name, columns[name][row]])));

    expect(await db.select("SELECT * FROM mixed ORDER BY rowid")).toEqual(expected);
    expect(await db.select("SELECT * FROM mixed ORDER BY rowid LIMIT 2")).toEqual(expected.slice(0, 2));
    expect(await db.select("SELECT * FROM mixed WHERE 0")).toEqual([]);
  });

  it("rejects a failing statement with SQLite's message", async () => {
    const db = await loadSqlDatabase("sqlite:zanvek.db");
    await db.execute("CREATE TABLE codes (code TEXT UNIQUE)");
    await db.execute("INSERT INTO codes VALUES ($1)", ["MED-001"]);
    await expect(db.execute("INSERT INTO codes VALUES ($1)", ["MED-001"])).rejects.toBe(
      "UNIQUE constraint failed: codes.code",
    );
  });

  it("writes a whole file where the save dialog says, and refuses a path it did not give", async () => {
    const chosen = join(outside, "sauvegarde.json");
    host.scriptSave(chosen);
    const path = await askSavePath({
      title: "MESSAGE IMPORTANT - Sauvegarde complète",
      defaultPath: "sauvegarde_pharmacie_2026-12-17.json",
      filters: [{ name: "Sauvegarde pharmacie", extensions: ["json"] }],
    });
    expect(path).toBe(chosen);
    await writeWholeFile(chosen, '{"version":1}');
    expect(readFileSync(chosen, "utf8")).toBe('{"version":1}');

    const elsewhere = join(outside, "autre.json");
    await expect(writeWholeFile(elsewhere, new Uint8Array([1, 2, 3]))).rejects.toBe(`forbidden path: ${elsewhere}`);
    expect(existsSync(elsewhere)).toBe(false);
  });

  it("gives null when the save dialog is cancelled", async () => {
    host.scriptSave(null);
    expect(await askSavePath({ title: "Enregistrer" })).toBeNull();
    expect(await askSavePath({ title: "Enregistrer" })).toBeNull();
  });

  it("answers the OK/Cancel question true only for OK", async () => {
    host.scriptMessage(true);
    host.scriptMessage(false);
    const ask = () =>
      askOkCancel("Cette restauration remplacera toutes les données actuelles. Continuer ?", {
        title: "MESSAGE IMPORTANT",
        kind: "warning",
      });
    expect(await ask()).toBe(true);
    expect(await ask()).toBe(false);
    expect(await ask()).toBe(false);
  });

  it("refuses every call of a page on another origin or in another window", async () => {
    const cases: Array<[string, Record<string, unknown>, { origin?: string; window?: string }]> = [
      ["sql|load", { db: "sqlite:zanvek.db" }, { origin: "https://ailleurs.example" }],
      ["force_exit_app", {}, { origin: "https://ailleurs.example" }],
      ["sql|select", { db: "sqlite:zanvek.db", query: "SELECT 1", values: [] }, { window: "autre" }],
      ["window|destroy", { label: "main" }, {}],
    ];
    for (const [command, args, place] of cases) {
      await expect(host.rawCall(command, args, place)).rejects.toBe(`Command ${command} not allowed by ACL`);
    }
  });
});
