import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { importCircles, importedPaths, importFault, importGraph, unreachedModules } from "./layers";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

describe("the interface's imports", () => {
  const graph = importGraph(root);

  it("all land on a file", () => {
    expect(graph.unresolved).toEqual([]);
  });

  it("run down the layers", () => {
    const faults = graph.imports.flatMap((edge) => {
      const fault = importFault(edge);
      return fault === undefined ? [] : [`${edge.from} → ${edge.to}: ${fault}`];
    });
    expect(faults).toEqual([]);
  });

  it("make no circle", () => {
    expect(importCircles(graph.imports)).toEqual([]);
  });

  it("reach every product module from the page's entry", () => {
    expect(unreachedModules(graph.files, graph.imports, ["ui/app/main.tsx"])).toEqual([]);
  });
});

describe("the layer rules", () => {
  it.each([
    ["ui/shell/Header.tsx", "ui/sales/SalesPage.tsx", "ui/shell imports feature ui/sales"],
    ["ui/db/access.ts", "ui/shell/notices.ts", "ui/db imports ui/shell"],
    ["ui/shell/Header.tsx", "ui/documents/receipts.ts", "ui/shell imports ui/documents"],
    ["ui/platform.ts", "ui/db/access.ts", "the host bridge imports ui/db"],
    ["ui/sales/SalesPage.tsx", "ui/stock/saveOutcome.ts", "feature ui/sales imports feature ui/stock"],
    ["ui/sales/cart.test.ts", "ui/stock/saveOutcome.ts", "feature ui/sales imports feature ui/stock"],
    ["ui/reports/ReportsPage.tsx", "ui/app/pages.tsx", "feature ui/reports imports ui/app"],
    ["ui/sales/cart.ts", "ui/sales/testing/fixtures.ts", "product code imports test support"],
    ["ui/db/access.ts", "ui/testing/host.ts", "product code imports test support"],
    ["ui/sales/cart.ts", "ui/sales/cart.test.ts", "product code imports test support"],
    ["ui/testing/host.ts", "ui/sales/cart.ts", "ui/testing imports feature ui/sales"],
    ["ui/app/pages.tsx", "ui/sales/SalesPage.tsx", undefined],
    ["ui/sales/SalesPage.tsx", "ui/shell/controls/Button.tsx", undefined],
    ["ui/sales/receiptPrinting.ts", "ui/documents/receipts.ts", undefined],
    ["ui/shell/saveFile.ts", "ui/db/errors.ts", undefined],
    ["ui/db/database.ts", "ui/platform.ts", undefined],
    ["ui/sales/cart.test.ts", "ui/sales/testing/fixtures.ts", undefined],
    ["ui/stock/InventoryPage.test.tsx", "ui/testing/pdfReadBack.ts", undefined],
    ["ui/db/testing/dataHelpers.ts", "ui/db/database.ts", undefined],
    ["ui/files/importBounds.ts", "ui/catalogue/importRow.ts", "ui/files imports feature ui/catalogue"],
    ["ui/db/access.ts", "ui/files/chosenFile.ts", "ui/db imports ui/files"],
    ["ui/stock/inventoryData.ts", "ui/files/chosenFile.ts", undefined],
    ["ui/files/offThread.ts", "ui/db/errors.ts", undefined],
  ])("%s → %s: %s", (from, to, fault) => {
    expect(importFault({ from, to })).toBe(fault);
  });

  it("finds a circle, type-only imports included", () => {
    const imports = [
      { from: "ui/db/database.ts", to: "ui/db/schema.ts" },
      { from: "ui/db/schema.ts", to: "ui/db/columns.ts" },
      { from: "ui/db/schema.ts", to: "ui/db/database.ts" },
    ];
    expect(importCircles(imports)).toEqual([["ui/db/database.ts", "ui/db/schema.ts"]]);
  });

  it("reads every form of import", () => {
    const source = readFileSync(resolve(root, "ui/testing/fixtures/importForms.txt"), "utf8");
    expect(importedPaths(source).sort()).toEqual(
      ["react", "./actions", "./multi", "./database", "./numberRules", "./all", "../shell/styles.css", "./sheetLines", "./sheetWorker.ts"].sort(),
    );
  });

  it("names a module that only tests reach", () => {
    const files = ["ui/app/main.tsx", "ui/sales/cart.ts", "ui/sales/sample.ts", "ui/sales/cart.test.ts"];
    const imports = [
      { from: "ui/app/main.tsx", to: "ui/sales/cart.ts" },
      { from: "ui/sales/cart.test.ts", to: "ui/sales/sample.ts" },
    ];
    expect(unreachedModules(files, imports, ["ui/app/main.tsx"])).toEqual(["ui/sales/sample.ts"]);
  });
});
