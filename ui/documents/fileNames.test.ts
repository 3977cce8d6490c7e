import { describe, expect, it } from "vitest";
import { proposedFileName, stockStateFileName, tableReportFileName } from "./fileNames";

describe("stockStateFileName", () => {
  it.each([
    ["2025-03-31T12:00:00Z", "Stock_2025-03-31.pdf"],
    // 01:30 in Antananarivo (UTC+3) is still the previous day in UTC.
    ["2025-03-31T22:30:00Z", "Stock_2025-03-31.pdf"],
    ["2025-04-01T00:00:00Z", "Stock_2025-04-01.pdf"],
  ])("at %s proposes %s", (instant, name) => {
    expect(stockStateFileName(new Date(instant))).toBe(name);
  });
});

describe("tableReportFileName", () => {
  it.each([
    ["PLANNING DES PHARMACIES DE GARDE", "PLANNING_DES_PHARMACIES_DE_GARDE.pdf"],
    ["RAPPORT DES VENTES 01/03/2025 - 31/03/2025", "RAPPORT_DES_VENTES_01_03_2025_31_03_2025.pdf"],
    ["ÉTAT DU STOCK", "_TAT_DU_STOCK.pdf"],
    ["Chiffre d’affaires", "Chiffre_d_affaires.pdf"],
    ["ÉÀ — «»", "_.pdf"],
    ["", ".pdf"],
  ])("%j gives %s", (title, name) => {
    expect(tableReportFileName(title)).toBe(name);
  });
});

describe("proposedFileName", () => {
  it.each([
    ["Bulletin_PH/2025/012_2025-03.pdf", "Bulletin_PH_2025_012_2025-03.pdf"],
    ["Bulletin_A\\12_2025-03.pdf", "Bulletin_A_12_2025-03.pdf"],
    ["Bulletin_B 7 x_2025-03.pdf", "Bulletin_B 7 x_2025-03.pdf"],
  ])("%s becomes %s", (name, proposed) => {
    expect(proposedFileName(name)).toBe(proposed);
  });
});
