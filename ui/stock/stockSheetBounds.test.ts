// Stock sheets past the import's bounds, on the real host: refused with a
// message that states the bound and says to split the file, and nothing of
// them stored; so are workbooks that lie about what they hold.
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { csvOf, declaring, sheetLines, xlsxOf } from "../files/testing/oversizeFiles";
import { lyingWorkbooks } from "../files/testing/hostileZips";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost;

beforeEach(async () => {
  host = await startTestHost();
});

afterEach(async () => {
  await host.close();
});

const split = "Découpez-le en plusieurs fichiers.";
const megabyte = 1024 * 1024;

it.each([
  { name: "lignes.csv", bytes: () => csvOf(sheetLines(40_001)), message: `Fichier trop long : un import accepte 40 000 lignes au plus. ${split}` },
  { name: "lignes.xlsx", bytes: () => xlsxOf(sheetLines(40_001)), message: `Fichier trop long : un import accepte 40 000 lignes au plus. ${split}` },
  {
    name: "cases.csv",
    bytes: () => csvOf(sheetLines(10_000, 100)),
    message: `Fichier trop grand : un import accepte 1 000 000 cases (lignes × colonnes) au plus. ${split}`,
  },
  {
    name: "gonfle.xlsx",
    bytes: () => declaring(xlsxOf(sheetLines(3)), "xl/worksheets/sheet1.xml", 65 * megabyte - 65_536),
    message: `Fichier trop volumineux une fois décompressé (65 Mo) : un import accepte 64 Mo au plus. ${split}`,
  },
  ...lyingWorkbooks,
])("$name is refused and nothing of it stored", async ({ name, bytes, message }) => {
  vi.resetModules();
  const { selectRows } = await import("../db/access");
  const { importStockSheet } = await import("./inventoryData");
  const before = await selectRows("SELECT * FROM products ORDER BY id");

  await expect(importStockSheet(new File([bytes()], name))).rejects.toThrow(message);

  expect(await selectRows("SELECT * FROM products ORDER BY id")).toEqual(before);
});
