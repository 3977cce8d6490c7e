// A document saved through the save dialog on the real host, as the page tells it.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { loadSqlDatabase } from "../platform";
import { startTestHost, type TestHost } from "../testing/host";
import { saveFileThenTell } from "./saveFile";

let host: TestHost;

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  expect(await host.close()).toBe(0);
});

const pdf = { title: "Enregistrer l’état", fileName: "etat.pdf", filter: { name: "PDF", extensions: ["pdf"] } };

async function save(path: string) {
  const notify = vi.fn();
  host.scriptSave(path);
  await saveFileThenTell(pdf, () => new TextEncoder().encode("%PDF-1.7"), "État enregistré.", notify);
  return notify.mock.calls;
}

describe("saveFileThenTell", () => {
  it("refuses in French to save a document over the live database, which keeps its sales", async () => {
    const db = await loadSqlDatabase("sqlite:zanvek.db");
    await db.execute("CREATE TABLE ventes (montant INTEGER)");
    await db.execute("INSERT INTO ventes VALUES (12500)");
    const database = join(host.dataDir, "zanvek.db");
    const before = readFileSync(database);

    expect(await save(database)).toEqual([
      [
        "Enregistrement du fichier impossible : Ce fichier est la base de données en service de l’application (zanvek.db) : aucun fichier enregistré ne peut le remplacer. Choisissez un autre nom ou un autre dossier.",
        "error",
      ],
    ]);
    expect(readFileSync(database)).toEqual(before);
    expect(await db.select("SELECT montant FROM ventes")).toEqual([{ montant: 12500 }]);

    expect(await save(join(host.dataDir, "etat.pdf"))).toEqual([["État enregistré."]]);
    expect(readFileSync(join(host.dataDir, "etat.pdf"), "utf8")).toBe("%PDF-1.7");
  });
});
