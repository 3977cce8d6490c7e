// The period report on the real host: period bounds, best sellers valued at
// today's cost, expenses, the result, and the stock summary.
import { afterEach, describe, expect, it } from "vitest";
import type { SqlStatement } from "../db/access";
import { startTestHost, type TestHost } from "../testing/host";
import { defaultPeriod, periodIsValid } from "./reportFigures";
import { dayPlus, freshFigures, productStatement, saleStatement, utcToday } from "./testing/figureFixtures";

let host: TestHost | undefined;

afterEach(async () => {
  globalThis.__ZANVEK__ = undefined;
  if (host) await host.close();
  host = undefined;
});

interface Line {
  productId: number;
  name: string;
  quantity: number;
  baseQuantity: number;
  total: number;
}

// A sale and its lines, the lines pointing at the sale through its reference.
function saleWithLines(reference: string, date: string, total: number, lines: Line[], extra = {}): SqlStatement[] {
  const subtotal = lines.reduce((sum, line) => sum + line.total, 0);
  const head = saleStatement({ reference, date, total, subtotal, discount: subtotal - total, ...extra });
  return [
    head,
    ...lines.map((line) => ({
      sql:
        "INSERT INTO sale_items (sale_id, product_id, product_name, quantity, base_quantity, unit_price, total) " +
        "VALUES ((SELECT id FROM sales WHERE reference = $1), $2, $3, $4, $5, $6, $7)",
      params: [reference, line.productId, line.name, line.quantity, line.baseQuantity, line.total / line.quantity, line.total],
    })),
  ];
}

function expense(date: string, amount: number): SqlStatement {
  return {
    sql: "INSERT INTO expenses (date, category, label, amount) VALUES ($1, 'Divers', 'Frais', $2)",
    params: [date, amount],
  };
}

const para = "Paracétamol 500 mg";
const amox = "Amoxicilline 500 mg";

// Unit costs of the samples: Paracétamol 8000 / 100 = 80, Amoxicilline 18000 / 30 = 600.
async function june(figures: Awaited<ReturnType<typeof freshFigures>>) {
  await figures.writeBatch([
    { sql: "INSERT INTO customers (name) VALUES ($1)", params: ["Rasoa"] },
    ...saleWithLines("VTE-MAI", "2025-05-31", 9_999, [{ productId: 1, name: para, quantity: 1, baseQuantity: 1, total: 9_999 }]),
    ...saleWithLines("VTE-FIN", "2025-06-30", 4_000, [{ productId: 2, name: amox, quantity: 2, baseQuantity: 2, total: 4_000 }], {
      paid: 1_000,
      status: "Crédit",
      customerId: 1,
    }),
    // A discount of 500: the revenue counts 4.500, the lines 5.000.
    ...saleWithLines("VTE-DEB", "2025-06-01", 4_500, [
      { productId: 1, name: para, quantity: 2, baseQuantity: 20, total: 4_000 },
      // Stored before detail units were kept: its quantity counts.
      { productId: 1, name: para, quantity: 5, baseQuantity: 0, total: 1_000 },
    ]),
    ...saleWithLines("VTE-MID", "2025-06-15", 3_700, [
      // Renamed since: a group of its own.
      { productId: 2, name: "Amoxicilline 500", quantity: 1, baseQuantity: 1, total: 1_200 },
      // Its medicine row is gone: no cost.
      { productId: 999, name: "Ancien produit", quantity: 3, baseQuantity: 3, total: 2_500 },
    ]),
    ...saleWithLines("VTE-JUIL", "2025-07-01", 5_000, [{ productId: 2, name: amox, quantity: 1, baseQuantity: 1, total: 5_000 }]),
    expense("2025-05-31", 70),
    expense("2025-06-01", 300),
    expense("2025-06-30", 200),
    expense("2025-07-01", 90),
  ]);
}

describe("the period report", () => {
  it("takes both ends of the period, groups the lines and values them at today's cost", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    await june(figures);
    // A price change after the sales: the cost follows today's values.
    await figures.writeOne("UPDATE products SET purchase_price = 9000 WHERE id = 1");

    const report = await figures.loadPeriodReport("2025-06-01", "2025-06-30");
    expect(report.sales.map((sale) => [sale.reference, sale.customer])).toEqual([
      ["VTE-DEB", null],
      ["VTE-MID", null],
      ["VTE-FIN", "Rasoa"],
    ]);
    expect(report.expenses.map((row) => row.amount)).toEqual([300, 200]);
    expect(report.items).toEqual([
      { product_id: 1, product_name: para, base_quantity: 25, revenue: 5_000, cost: 25 * 90 },
      { product_id: 2, product_name: amox, base_quantity: 2, revenue: 4_000, cost: 1_200 },
      { product_id: 999, product_name: "Ancien produit", base_quantity: 3, revenue: 2_500, cost: null },
      { product_id: 2, product_name: "Amoxicilline 500", base_quantity: 1, revenue: 1_200, cost: 600 },
    ]);
    const cost = 25 * 90 + 1_200 + 600;
    expect(report).toMatchObject({ revenue: 4_500 + 3_700 + 4_000, expense: 500, cost });
    expect(report.profit).toBe(12_200 - cost - 500);
  });

  it.each([
    ["one day", "2025-06-30", "2025-06-30", ["VTE-FIN"], 4_000, 200],
    ["an emptied start: from the first record", "", "2025-06-01", ["VTE-MAI", "VTE-DEB"], 9_999 + 4_500, 370],
    ["a period without sales", "2025-08-01", "2025-08-31", [], 0, 0],
  ])("%s", async (_, start, end, references, revenue, expenseTotal) => {
    host = await startTestHost();
    const figures = await freshFigures();
    await june(figures);
    const report = await figures.loadPeriodReport(start, end);
    expect(report.sales.map((sale) => sale.reference)).toEqual(references);
    expect(report.revenue).toBe(revenue);
    expect(report.expense).toBe(expenseTotal);
    if (references.length === 0) expect(report).toMatchObject({ items: [], cost: 0, profit: 0 });
  });

  it("sums up the active stock apart from the period, and reads 0 when none is left", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    const utc = utcToday();
    await figures.writeBatch([
      { sql: "UPDATE products SET expiry_date = $1 WHERE code = 'MED-001'", params: [dayPlus(utc, -3)] },
      { sql: "UPDATE products SET expiry_date = $1 WHERE code = 'MED-002'", params: [dayPlus(utc, 91)] },
      productStatement({ code: "EQ", name: "Au seuil", stock: 4, minStock: 4, purchasePrice: 250, expiry: dayPlus(utc, 90) }),
      productStatement({ code: "OFF", name: "Retiré", stock: 7, minStock: 9, purchasePrice: 50, expiry: dayPlus(utc, 1), active: 0 }),
    ]);
    const report = await figures.loadPeriodReport("2025-06-01", "2025-06-30");
    expect(report.stock).toEqual({ products: 5, stock_value: 182_750 + 1_000, low_count: 1, expiry_count: 2 });

    await figures.writeOne("UPDATE products SET active = 0");
    const empty = await figures.loadPeriodReport("2025-06-01", "2025-06-30");
    expect(empty.stock).toEqual({ products: 0, stock_value: 0, low_count: 0, expiry_count: 0 });
  });

  it("reads the active medicines by name for the stock document", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    await figures.writeBatch([
      productStatement({ code: "A", name: "aspirine", stock: 1, minStock: 0, purchasePrice: 1 }),
      productStatement({ code: "Z", name: "Zinc", stock: 1, minStock: 0, purchasePrice: 1, active: 0 }),
    ]);
    const products = await figures.readActiveProducts();
    // Byte order: capitals before small letters.
    expect(products.map((product) => product.code)).toEqual(["MED-002", "MED-004", "MED-001", "MED-003", "A"]);
  });
});

describe("the period's bounds", () => {
  it.each([
    ["2025-06-01", "2025-06-30", true],
    ["2025-06-30", "2025-06-30", true],
    ["2025-07-01", "2025-06-30", false],
    ["", "2025-06-30", true],
    ["2025-06-01", "", false],
  ])("%j to %j: %s", (start, end, valid) => {
    expect(periodIsValid(start, end)).toBe(valid);
  });

  it.each([
    ["2025-06-17", { start: "2025-06-01", end: "2025-06-17" }],
    ["2024-01-01", { start: "2024-01-01", end: "2024-01-01" }],
  ])("starts on the first of the month of %s", (today, period) => {
    expect(defaultPeriod(today)).toEqual(period);
  });
});
