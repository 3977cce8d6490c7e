// The "Créer une sauvegarde" action on the real host, as the page reports it.
import { existsSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost;
let folder: string;

async function freshPage() {
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  return import("./createBackup");
}

beforeAll(async () => {
  host = await startTestHost();
  folder = mkdtempSync(join(tmpdir(), "zanvek-create-backup-"));
});

afterAll(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

describe("createBackup", () => {
  it.each([
    ["a chosen path", "sauvegarde.json", ["Sauvegarde complète créée."]],
    ["a cancelled dialog", null, ["Sauvegarde annulée : aucun emplacement choisi.", "error"]],
    ["a path that cannot be written", "dossier-absent/sauvegarde.json", [expect.stringMatching(/^Sauvegarde impossible : .+/), "error"]],
  ])("reports %s", async (_case, name, notice) => {
    const { createBackup } = await freshPage();
    const notify = vi.fn();
    const path = name === null ? null : join(folder, name);
    host.scriptSave(path);
    await createBackup(notify);
    expect(notify.mock.calls).toEqual([notice]);
    if (name === "sauvegarde.json") expect(existsSync(join(folder, name))).toBe(true);
  });

  it("asks nothing outside the application window", async () => {
    const { createBackup } = await freshPage();
    const bridge = globalThis.__ZANVEK__;
    globalThis.__ZANVEK__ = undefined;
    const notify = vi.fn();
    try {
      await createBackup(notify);
    } finally {
      globalThis.__ZANVEK__ = bridge;
    }
    expect(notify.mock.calls).toEqual([["La sauvegarde JSON est disponible dans l’application installée.", "error"]]);
  });

  it("refuses in French, writing nothing, a backup onto the live database or a file beside it", async () => {
    const { createBackup } = await freshPage();
    const live = join(host.dataDir, "zanvek.db");
    symlinkSync(live, join(folder, "lien-vers-la-base.json"));
    const liveFiles = () => ["zanvek.db", "zanvek.db-wal", "window.lock"].map((name) => existsSync(join(host.dataDir, name)) && readFileSync(join(host.dataDir, name)));
    const before = liveFiles();
    const refusal = (name: string, what: string) => [
      `Sauvegarde impossible : Ce fichier est ${what} de l’application (${name}) : aucun fichier enregistré ne peut le remplacer. Choisissez un autre nom ou un autre dossier.`,
      "error",
    ];
    for (const [path, notice] of [
      [live, refusal("zanvek.db", "la base de données en service")],
      [join(folder, "lien-vers-la-base.json"), refusal("zanvek.db", "la base de données en service")],
      [join(host.dataDir, "..", host.dataDir.split("/").pop()!, "zanvek.db-wal"), refusal("zanvek.db-wal", "la base de données en service")],
      [join(host.dataDir, "window.lock"), refusal("window.lock", "le verrou de la fenêtre")],
    ] as const) {
      const notify = vi.fn();
      host.scriptSave(path);
      await createBackup(notify);
      expect(notify.mock.calls, path).toEqual([notice]);
    }
    expect(liveFiles()).toEqual(before);

    const notify = vi.fn();
    host.scriptSave(join(host.dataDir, "sauvegarde-du-jour.json"));
    await createBackup(notify);
    expect(notify.mock.calls).toEqual([["Sauvegarde complète créée."]]);
    expect(JSON.parse(readFileSync(join(host.dataDir, "sauvegarde-du-jour.json"), "utf8")).app).toBe("ZANVEK_OFFLINE");
  });
});
