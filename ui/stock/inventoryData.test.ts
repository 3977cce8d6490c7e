// Counts, corrections, stock sheet imports and the template on the real host.
import { read, utils, write } from "@e965/xlsx";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { watchedFile } from "../files/testing/watchedFile";
import { startTestHost, type TestHost } from "../testing/host";
import { stockTemplateRow } from "./stockSheet";
import { boxCases, caseSheet, expiryCases, fractionalMedicines, quantityCases } from "../db/testing/medicineRowCases";

// Each test opens and seeds a new database: slow on a busy machine.

let host: TestHost;
let folder: string;

beforeEach(async () => {
  host = await startTestHost();
  folder = mkdtempSync(join(tmpdir(), "zanvek-stock-"));
});

afterEach(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

// The layer and the page's data functions as a newly loaded page has them.
async function freshPage() {
  vi.resetModules();
  const access = await import("../db/access");
  const data = await import("./inventoryData");
  return { ...access, ...data };
}

// The workbook of `rows` as the file input gives it; a CSV file as a French
// spreadsheet writes it, with semicolons.
function sheetFile(rows: unknown[][], type: "xlsx" | "csv" = "xlsx"): File {
  const sheet = utils.aoa_to_sheet(rows);
  if (type === "csv") return new File([utils.sheet_to_csv(sheet, { FS: ";" })], "stock.csv");
  const workbook = utils.book_new();
  utils.book_append_sheet(workbook, sheet, "Feuille");
  const written: unknown = write(workbook, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("unexpected output");
  return new File([written], "stock.xlsx");
}

describe("a physical count", () => {
  it("stores the count, a line per active medicine, the new stocks and their movements", async () => {
    const page = await freshPage();
    await page.writeOne("UPDATE products SET active=0 WHERE code='MED-004'");
    const before = await page.loadInventory();
    expect(before.products.map(({ code }) => code)).toHaveLength(3);
    const [first, second, third] = before.products;
    const values = { [first.id]: String(first.stock + 5), [second.id]: "" };

    const outcome = await page.saveCount(before.products, values);

    expect(outcome).toMatchObject({ kind: "stored", message: expect.stringMatching(/^Inventaire INV-[0-9A-Z]+-[0-9A-Z]{4} validé et stock ajusté\.$/) });
    if (outcome.kind !== "stored") throw new Error("count not stored");
    const reference = outcome.message.split(" ")[1];
    const after = await page.loadInventory();
    expect(after.counts).toMatchObject([{ reference, notes: "Inventaire physique" }]);
    const lines = await page.selectRows("SELECT count_id,product_id,expected,counted,difference FROM stock_count_items ORDER BY id");
    expect(lines).toEqual([
      { count_id: after.counts[0].id, product_id: first.id, expected: first.stock, counted: first.stock + 5, difference: 5 },
      { count_id: after.counts[0].id, product_id: second.id, expected: second.stock, counted: 0, difference: -second.stock },
      { count_id: after.counts[0].id, product_id: third.id, expected: third.stock, counted: third.stock, difference: 0 },
    ]);
    expect(after.products.map(({ stock }) => stock)).toEqual([first.stock + 5, 0, third.stock]);
    expect(await page.selectRows("SELECT product_id,type,quantity,reason,reference FROM stock_movements ORDER BY id")).toEqual([
      { product_id: first.id, type: "Ajustement", quantity: 5, reason: "Inventaire physique", reference },
      { product_id: second.id, type: "Ajustement", quantity: -second.stock, reason: "Inventaire physique", reference },
    ]);
  });

  it("stores nothing when a counted medicine has gone meanwhile", async () => {
    const page = await freshPage();
    const { products } = await page.loadInventory();
    await page.writeOne("DELETE FROM products WHERE id=$1", [products[0].id]);
    await expect(page.saveCount(products, { [products[0].id]: "1" })).rejects.toBe(
      "L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.",
    );
    expect(await page.selectRows("SELECT COUNT(*) n FROM stock_counts")).toEqual([{ n: 0 }]);
    expect(await page.selectRows("SELECT COUNT(*) n FROM stock_count_items")).toEqual([{ n: 0 }]);
  });
});

describe("a quick correction", () => {
  it("sets the stock and records the change with its trimmed reason", async () => {
    const page = await freshPage();
    const [medicine] = (await page.loadInventory()).products;
    expect(await page.saveCorrection({ ...medicine, new_stock: "12,25", reason: "  Casse  " })).toEqual({
      kind: "stored",
      message: "Stock ajusté et mouvement enregistré.",
    });
    expect(await page.selectRows("SELECT stock FROM products WHERE id=$1", [medicine.id])).toEqual([{ stock: 12.25 }]);
    const [movement] = await page.selectRows("SELECT product_id,type,quantity,reason,reference FROM stock_movements");
    expect(movement).toMatchObject({ product_id: medicine.id, type: "Ajustement", quantity: 12.25 - medicine.stock, reason: "Casse" });
    expect(String(movement.reference)).toMatch(/^AJS-/);
  });

  it("writes nothing for a negative stock", async () => {
    const page = await freshPage();
    const [medicine] = (await page.loadInventory()).products;
    expect(await page.saveCorrection({ ...medicine, new_stock: "-1", reason: "x" })).toEqual({
      kind: "refused",
      message: `Nouveau stock total en ${medicine.sale_unit} : nombre illisible (ex. 5 000 ou 12,5)`,
    });
    expect(await page.selectRows("SELECT COUNT(*) n FROM stock_movements")).toEqual([{ n: 0 }]);
  });
});

// Small deterministic generator, so a failure can be replayed.
function randomSource(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

describe("fractional counts and corrections", () => {
  it("leave every stock equal to its starting stock plus its movements, to six decimals", async () => {
    const page = await freshPage();
    const random = randomSource(20261217);
    const start = new Map((await page.loadInventory()).products.map(({ id, stock }) => [id, stock]));
    for (let round = 0; round < 1000; round += 1) {
      const { products } = await page.loadInventory();
      const product = products[Math.floor(random() * products.length)];
      if (random() < 0.5) {
        // Two decimals, the correction's own step, typed the French way.
        const typed = (Math.floor(random() * 100000) / 100).toFixed(2).replace(".", ",");
        const outcome = await page.saveCorrection({ ...product, new_stock: typed, reason: "Casse" });
        expect(outcome.kind).toBe("stored");
      } else {
        // Any fraction a shelf count may give: thirds, tenths, seven decimals.
        const counted = Math.floor(random() * 3000) / [3, 10, 7][round % 3] + random() * 1e-7;
        const outcome = await page.saveCount(products, { [product.id]: String(counted).replace(".", ",") });
        expect(outcome.kind).toBe("stored");
      }
    }
    const rows = await page.selectRows<{ id: number; stock: number; moved: number | null }>(
      "SELECT p.id,p.stock,(SELECT SUM(quantity) FROM stock_movements m WHERE m.product_id=p.id) moved FROM products p WHERE active=1",
    );
    expect(rows.length).toBeGreaterThan(1);
    for (const { id, stock, moved } of rows) {
      expect(Number(stock.toFixed(6))).toBe(stock);
      expect(Math.abs(stock - ((start.get(id) ?? 0) + (moved ?? 0)))).toBeLessThan(5e-7);
    }
  });
});

// Every active medicine's stock against its stock before and its movements.
async function stockLedger(page: Awaited<ReturnType<typeof freshPage>>, start: ReadonlyMap<number, number>) {
  const rows = await page.selectRows<{ id: number; stock: number; moved: number | null }>(
    "SELECT p.id,p.stock,(SELECT SUM(quantity) FROM stock_movements m WHERE m.product_id=p.id) moved FROM products p",
  );
  return rows.map(({ id, stock, moved }) => ({ id, off: Math.abs(stock - ((start.get(id) ?? 0) + (moved ?? 0))) < 5e-7 }));
}

const sheetMovements = (page: Awaited<ReturnType<typeof freshPage>>) =>
  page.selectRows("SELECT p.code,m.type,m.quantity,m.reason,m.reference,m.date FROM stock_movements m JOIN products p ON p.id=m.product_id ORDER BY m.id");

describe("a stock sheet import", () => {
  it("updates known codes (removed ones come back), adds new ones, names the rows it leaves out, and traces every stock change", async () => {
    const page = await freshPage();
    await page.writeOne("UPDATE products SET active=0,barcode='123' WHERE code='MED-001'");
    const start = new Map((await page.selectRows<{ id: number; stock: number }>("SELECT id,stock FROM products")).map(({ id, stock }) => [id, stock]));
    // MED-001 keeps its 10 tablets a blister, which the sheet does not give.
    const counts = await page.importStockSheet(
      sheetFile([
        ["CODE", "Nom", "Stock conditionnements", "Sous-conditionnements par achat", "Date péremption"],
        ["MED-001", "Premier", 2, 3, 46387],
        ["med-001", "Minuscule", "", "", "31/12/2027"],
        ["", "Sans code", 9, "", ""],
        ["NEW-1", "Nouveau", "1,5", "2", ""],
        ["MED-002", "Amoxicilline", "N/A", "", ""],
      ]),
    );
    const leftOut = [
      { line: 4, reason: "code manquant" },
      { line: 6, reason: "« N/A » n’est pas un nombre lisible (colonne « Stock conditionnements »)" },
    ];
    expect(counts).toEqual({
      added: 2,
      updated: 1,
      changed: ["nom", "sous-conditionnements par achat", "stock", "date péremption", "remis au catalogue"],
      leftOut,
    });
    expect(page.importMessage(counts)).toBe(
      "Import terminé : 2 ajouté(s), 1 mis à jour : nom, sous-conditionnements par achat, stock, date péremption, remis au " +
        "catalogue. Les conditionnements ont été convertis en stock de détail. 2 ligne(s) ignorée(s) : ligne 4 : code manquant ; " +
        "ligne 6 : « N/A » n’est pas un nombre lisible (colonne « Stock conditionnements »).",
    );
    expect(
      await page.selectRows("SELECT code,name,stock,sub_per_purchase,expiry_date,active,barcode FROM products WHERE code IN ('MED-001','med-001','NEW-1','MED-002') ORDER BY id"),
    ).toEqual([
      { code: "MED-001", name: "Premier", stock: 60, sub_per_purchase: 3, expiry_date: "2026-12-31", active: 1, barcode: "123" },
      { code: "MED-002", name: "Amoxicilline 500 mg", stock: 180, sub_per_purchase: 3, expiry_date: "2027-06-30", active: 1, barcode: "" },
      { code: "med-001", name: "Minuscule", stock: 0, sub_per_purchase: 1, expiry_date: "2027-12-31", active: 1, barcode: "" },
      { code: "NEW-1", name: "Nouveau", stock: 3, sub_per_purchase: 2, expiry_date: "", active: 1, barcode: "" },
    ]);
    const movements = await sheetMovements(page);
    expect(movements).toMatchObject([
      { code: "MED-001", type: "Ajustement", quantity: -390, reason: "Import de feuille de stock" },
      { code: "NEW-1", type: "Ajustement", quantity: 3, reason: "Import de feuille de stock" },
    ]);
    expect(String(movements[0].reference)).toMatch(/^AJS-/);
    expect(movements[1].reference).toBe(movements[0].reference);
    expect((await stockLedger(page, start)).filter(({ off }) => !off)).toEqual([]);
  });

  it.each(["csv", "xlsx"] as const)("takes from a count-only %s sheet the stock alone, with one movement per changed stock", async (type) => {
    const page = await freshPage();
    const before = await page.selectRows<Record<string, unknown>>("SELECT * FROM products ORDER BY id");
    const counted = new Map([["MED-001", 300], ["MED-002", 0], ["MED-003", 75.5], ["MED-004", 3500]]);
    const rows = before.filter(({ code }) => counted.has(String(code))).map(({ code, name }) => [code, name, counted.get(String(code))]);
    const counts = await page.importStockSheet(sheetFile([["Code", "Nom", "Stock"], ...rows], type));
    expect(page.importMessage(counts)).toBe(
      "Import terminé : 0 ajouté(s), 4 mis à jour : stock. Les conditionnements ont été convertis en stock de détail.",
    );
    const after = await page.selectRows<Record<string, unknown>>("SELECT * FROM products ORDER BY id");
    expect(after.map(({ updated_at: _, ...row }) => row)).toEqual(
      before.map(({ updated_at: _, ...row }) => ({ ...row, stock: counted.get(String(row.code)) ?? row.stock })),
    );
    expect((await sheetMovements(page)).map(({ code, quantity }) => ({ code, quantity }))).toEqual([
      { code: "MED-001", quantity: -150 },
      { code: "MED-002", quantity: -180 },
      { code: "MED-003", quantity: 15.5 },
    ]);
  });

  it.each([
    ["a sheet without records", [["Code", "Nom"]], "Le fichier est vide."],
    ["no record with code and name", [["Code", "Nom"], ["X", ""]], "Aucune ligne valide à importer : ligne 2 : nom manquant."],
    [
      "a new code on two rows",
      [["Code", "Nom"], ["NEW-1", "A"], ["NEW-2", "B"], ["NEW-1", "C"]],
      "Code en double : NEW-1 (lignes 2, 4). Une feuille de stock ne donne qu’une ligne par médicament.",
    ],
    [
      "known codes on two shelves",
      [["Code", "Nom", "Stock"], ["MED-001", "Paracétamol", 30], ["MED-002", "Amoxicilline", "N/A"], ["MED-001", "Paracétamol", 25], ["MED-002", "Amoxicilline", 4]],
      "Codes en double : MED-001 (lignes 2, 4), MED-002 (lignes 3, 5). Une feuille de stock ne donne qu’une ligne par médicament.",
    ],
  ])("refuses %s and stores nothing", async (_name, rows, message) => {
    const page = await freshPage();
    const before = await page.selectRows("SELECT * FROM products ORDER BY id");
    await expect(page.importStockSheet(sheetFile(rows))).rejects.toSatisfy(
      (error: unknown) => String(error instanceof Error ? error.message : error) === message,
    );
    expect(await page.selectRows("SELECT * FROM products ORDER BY id")).toEqual(before);
    expect(await page.selectRows("SELECT COUNT(*) n FROM stock_movements")).toEqual([{ n: 0 }]);
  });

  it("refuses a sheet over 20 Mo before reading a byte of it, and stores nothing", async () => {
    const page = await freshPage();
    const before = await page.selectRows("SELECT * FROM products ORDER BY id");
    const file = watchedFile("stock.xlsx", 21 * 1024 * 1024);
    await expect(page.importStockSheet(file)).rejects.toThrow("Fichier trop volumineux (21 Mo) : un import accepte 20 Mo au plus.");
    expect(file.reads).toBe(0);
    expect(await page.selectRows("SELECT * FROM products ORDER BY id")).toEqual(before);
  });

  it("takes the saved template as it is: MED-001 with 4.5 boxes of 100 tablets", async () => {
    const page = await freshPage();
    const path = join(folder, "modele.xlsx");
    host.scriptSave(path);
    const notices: string[] = [];
    await page.saveStockTemplate((message) => notices.push(message));
    expect(notices).toEqual(["Modèle Excel avec conditionnements créé."]);
    expect(await page.importStockSheet(new File([readFileSync(path)], "modele.xlsx"))).toMatchObject({ added: 0, updated: 1 });
    const [medicine] = await page.selectRows("SELECT * FROM products WHERE code='MED-001'");
    expect(medicine).toMatchObject({
      name: stockTemplateRow.Nom,
      purchase_unit: "Boîte",
      sub_unit: "Plaquette",
      unit: "Comprimé",
      sale_unit: "Comprimé",
      sub_per_purchase: 10,
      detail_per_sub: 10,
      stock: 450,
      min_stock: 100,
      purchase_price: 8000,
      sale_price: 200,
      sale_price_sub: 1800,
      sale_price_purchase: 16000,
      batch_number: "LOT-001",
      expiry_date: "2027-12-31",
    });
  });

  it("takes its own template filled with a code, a name and a stock: the stock alone changes, traced by one movement", async () => {
    const page = await freshPage();
    const path = join(folder, "modele.xlsx");
    host.scriptSave(path);
    await page.saveStockTemplate(() => undefined);
    // MED-001: boxes of 10 blisters of 10 tablets, with prices, lot and expiry.
    const [before] = await page.selectRows<Record<string, unknown>>("SELECT * FROM products WHERE code='MED-001'");
    expect(before).toMatchObject({ sub_per_purchase: 10, detail_per_sub: 10, purchase_price: 8000, sale_price: 200, stock: 450 });
    // Filled as a person fills it: the example row's cells emptied, then
    // the code, the name and the boxes counted.
    const workbook = read(readFileSync(path), { type: "array" });
    const sheet = workbook.Sheets.Stock;
    for (const column of "ABCDEFGHIJKLMNOPQRS") delete sheet[`${column}2`];
    utils.sheet_add_aoa(sheet, [["MED-001", before.name]], { origin: "A2" });
    utils.sheet_add_aoa(sheet, [[4]], { origin: "P2" });
    expect(sheet.P1.v).toBe("Stock conditionnements");
    const filled: unknown = write(workbook, { type: "array", bookType: "xlsx" });
    if (!(filled instanceof ArrayBuffer)) throw new Error("unexpected output");

    const counts = await page.importStockSheet(new File([filled], "modele_import_stock_detail.xlsx"));

    expect(counts).toEqual({ added: 0, updated: 1, changed: ["stock"], leftOut: [] });
    const [after] = await page.selectRows<Record<string, unknown>>("SELECT * FROM products WHERE code='MED-001'");
    expect({ ...after, updated_at: null }).toEqual({ ...before, stock: 400, updated_at: null });
    expect(await page.selectRows("SELECT product_id,type,quantity,reason FROM stock_movements")).toEqual([
      { product_id: before.id, type: "Ajustement", quantity: -50, reason: "Import de feuille de stock" },
    ]);
  });

  it("writes no template and says nothing when its save dialog is cancelled", async () => {
    const page = await freshPage();
    host.scriptSave(null);
    const notices: string[] = [];
    await page.saveStockTemplate((message) => notices.push(message));
    expect(notices).toEqual([]);
  });
});

// The same cells through the medicine import: ui/catalogue/importProducts.test.ts.
describe("a stock sheet row read as the medicine import reads it", () => {
  // A raw write on the database the page has opened.
  const execute = async (page: Awaited<ReturnType<typeof freshPage>>, sql: string) => {
    await page.selectRows("SELECT 1");
    await host.rawCall("execute_sqlite_transaction", { statements: [{ sql, params: [] }] });
  };

  it.each([
    { name: "stocks in detail units", cases: quantityCases, header: "Stock", extra: [] as [string, number][] },
    { name: "stocks in boxes of 10 × 10", cases: boxCases, header: "Stock conditionnements", extra: [["Sous-conditionnements par achat", 10], ["Détails par sous-conditionnement", 10]] as [string, number][] },
  ])("$name: each as the medicine's units settle it, or named with both readings", async ({ cases, header, extra }) => {
    const page = await freshPage();
    const sheet = caseSheet(cases, header, extra);
    if (sheet.fractional.length > 0) await execute(page, fractionalMedicines(sheet.fractional));
    const counts = await page.importStockSheet(sheetFile(sheet.rows, "csv"));
    expect(counts.leftOut).toEqual(sheet.refused);
    for (const [i, c] of cases.entries()) {
      const [product] = await page.selectRows<{ stock: number }>("SELECT stock FROM products WHERE code=$1", [sheet.codes[i]]);
      if (c.stock !== undefined) expect(product, c.cell).toEqual({ stock: c.stock });
    }
  });

  it("expiries: a month and year is its last day; 0 is none; an impossible day, a large number or words are named by line and not stored", async () => {
    const page = await freshPage();
    const sheet = caseSheet(expiryCases, "Date péremption");
    const counts = await page.importStockSheet(sheetFile(sheet.rows));
    expect(counts.leftOut).toEqual(sheet.refused);
    expect(page.importMessage(counts)).toContain(`${sheet.refused.length} ligne(s) ignorée(s) : ligne ${sheet.refused[0].line} : « 31/02/2027 »`);
    for (const [i, c] of expiryCases.entries()) {
      const [product] = await page.selectRows<{ expiry_date: string }>("SELECT expiry_date FROM products WHERE code=$1", [sheet.codes[i]]);
      expect(product, String(c.cell)).toEqual(c.day === undefined ? undefined : { expiry_date: c.day });
    }
  });

  it("a cancel during the rows of a 3 000-medicine sheet stores nothing", async () => {
    const page = await freshPage();
    const before = await page.selectRows("SELECT * FROM products ORDER BY id");
    const rows = [["Code", "Nom", "Stock"], ...Array.from({ length: 3000 }, (_, i) => [`CAN-${i}`, `Médicament ${i}`, i])];
    const controller = new AbortController();
    let storing = false;
    const importing = page.importStockSheet(sheetFile(rows, "csv"), { signal: controller.signal, storing: () => (storing = true) });
    // The rows are worked through in slices, between which the page answers.
    await new Promise((resume) => setTimeout(resume, 0));
    controller.abort();
    await expect(importing).rejects.toThrow("Import annulé : rien n’a été enregistré.");
    expect(storing).toBe(false);
    expect(await page.selectRows("SELECT * FROM products ORDER BY id")).toEqual(before);
  });
});
