// The settings save and the categories on the real host.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import { newCategoryName } from "./categories";

let host: TestHost;

async function freshPage() {
  vi.resetModules();
  const startup = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await startup.openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  return {
    ...startup,
    ...(await import("./settingsForm")),
    ...(await import("./categories")),
    ...(await import("../db/access")),
  };
}

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  await host.close();
});

describe("saving the settings", () => {
  it("rewrites every key of the map in one batch, the hidden ones with their copied values", async () => {
    const page = await freshPage();
    const settings = await page.readSettings();
    expect(Object.keys(settings)).toHaveLength(30);
    const form = { ...settings, pharmacy_name: "Pharmacie du Lac", nif: "NIF 123", new_key: "ajoutée" };
    const results = await page.writeBatch(page.settingsStatements(form));
    expect(results).toHaveLength(31);
    expect(await page.readSettings()).toEqual(form);
  });

  it("stores nothing when one key of the batch is refused", async () => {
    const page = await freshPage();
    const before = await page.readSettings();
    const statements = page.settingsStatements({ pharmacy_name: "Jamais écrit" });
    // The last statement is refused: the first must not stay stored.
    statements.push({ ...statements[0], params: ["value_null", null] });
    await expect(page.writeBatch(statements)).rejects.toThrow(/^La valeur est obligatoire dans les paramètres\.$/);
    expect(await page.readSettings()).toEqual(before);
  });
});

describe("categories", () => {
  it("lists the seeded categories in the database's byte order", async () => {
    const page = await freshPage();
    expect((await page.loadCategories()).map((c) => c.name)).toEqual([
      "Antalgique",
      "Antibiotique",
      "Antipaludéen",
      "Hygiène",
      "Premiers soins",
      "Vitamines",
    ]);
  });

  it.each([
    ["  Dermatologie  ", { ok: true, value: "Dermatologie" }],
    ["   ", { ok: false, message: "Nouvelle catégorie : valeur obligatoire" }],
    ["", { ok: false, message: "Nouvelle catégorie : valeur obligatoire" }],
  ])("reads %j as %j", (typed, reading) => {
    expect(newCategoryName(typed)).toEqual(reading);
  });

  it("refuses a name that exists exactly, takes one that differs by case or accent", async () => {
    const page = await freshPage();
    await page.addCategory("Ophtalmologie");
    await expect(page.addCategory("Ophtalmologie")).rejects.toThrow(/^Le nom Ophtalmologie existe déjà parmi les catégories\.$/);
    await page.addCategory("ophtalmologie");
    await page.addCategory("Hygiene");
    const names = (await page.loadCategories()).map((c) => c.name);
    expect(names.filter((name) => /^ophtalmologie$/i.test(name))).toEqual(["Ophtalmologie", "ophtalmologie"]);
    expect(names).toContain("Hygiene");
    expect(names).toContain("Hygiène");
  });

  it("deletes a category without touching the medicines that carry its name", async () => {
    const page = await freshPage();
    const antalgique = (await page.loadCategories()).find((c) => c.name === "Antalgique");
    const before = await page.selectRows("SELECT code,category FROM products WHERE category='Antalgique'");
    expect(before.length).toBeGreaterThan(0);
    await page.deleteCategory(Number(antalgique?.id));
    expect((await page.loadCategories()).map((c) => c.name)).not.toContain("Antalgique");
    expect(await page.selectRows("SELECT code,category FROM products WHERE category='Antalgique'")).toEqual(before);
  });
});
