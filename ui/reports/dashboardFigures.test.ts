// The dashboard's reads on the real host: the eight indicators, the bounded
// lists and their order, over sales, debts, products and movements written
// through the write queue.
import { afterEach, describe, expect, it } from "vitest";
import { todayIso } from "../db/format";
import { startTestHost, type TestHost } from "../testing/host";
import { dayPlus, freshFigures, productStatement, saleStatement, utcToday, type SaleFixture } from "./testing/figureFixtures";

let host: TestHost | undefined;

afterEach(async () => {
  globalThis.__ZANVEK__ = undefined;
  if (host) await host.close();
  host = undefined;
});

const sampleStockValue = 36_000 + 108_000 + 30_000 + 8_750;

describe("the dashboard's figures", () => {
  it("on a new database: the four samples' value, nothing sold, owed or moved", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    const data = await figures.loadDashboard();
    expect(data.k).toEqual({
      products: 4,
      low_count: 0,
      expiry_count: expect.any(Number),
      stock_value: sampleStockValue,
      today_sale_count: 0,
      today_sales: 0,
      credits: 0,
      month_sales: 0,
    });
    expect(data.low).toEqual([]);
    expect(data.sales).toEqual([]);
    expect(data.movements).toEqual([]);
  });

  it("counts the day and the month by the local calendar, and what customers still owe", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    const today = todayIso();
    const firstOfMonth = `${today.slice(0, 7)}-01`;
    const sales: SaleFixture[] = [
      { reference: "VTE-1", date: today, total: 10_000, paid: 4_000, status: "Crédit", customerId: 1 },
      { reference: "VTE-2", date: today, total: 2_500 },
      { reference: "VTE-3", date: firstOfMonth, total: 1_000 },
      { reference: "VTE-4", date: dayPlus(firstOfMonth, -1), total: 7_000 },
      { reference: "VTE-5", date: dayPlus(today, 1), total: 300 },
      // Change given back: paid above the total owes nothing, and takes nothing off.
      { reference: "VTE-6", date: dayPlus(firstOfMonth, -40), total: 800, paid: 1_000 },
    ];
    await figures.writeBatch([
      { sql: "INSERT INTO customers (name) VALUES ($1)", params: ["Rasoa"] },
      ...sales.map(saleStatement),
      ...[
        [5_000, 2_000],
        [1_000, 1_000],
        [500, 800],
      ].map(([amount, paid], i) => ({
        sql: "INSERT INTO customer_debts (reference, customer_id, date, description, amount, paid) VALUES ($1, 1, $2, 'Dette', $3, $4)",
        params: [`DET-${i}`, today, amount, paid],
      })),
    ]);

    const inMonth = (date: string) => date.slice(0, 7) === today.slice(0, 7);
    const sumOf = (picked: SaleFixture[]) => picked.reduce((sum, sale) => sum + sale.total, 0);
    const { k } = await figures.loadDashboard();
    expect(k.today_sale_count).toBe(2);
    expect(k.today_sales).toBe(12_500);
    expect(k.month_sales).toBe(sumOf(sales.filter((sale) => inMonth(sale.date))));
    expect(k.credits).toBe(6_000 + 3_000);
  });

  it("finds low stock and the expiry window by the rules, and lists at most six, lowest or soonest first", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    const utc = utcToday();
    await figures.writeBatch([
      // The samples: MED-001 already expired, MED-002 on the last day of the window, MED-003 one day after it.
      { sql: "UPDATE products SET expiry_date = $1 WHERE code = 'MED-001'", params: [dayPlus(utc, -10)] },
      { sql: "UPDATE products SET expiry_date = $1 WHERE code = 'MED-002'", params: [dayPlus(utc, 90)] },
      { sql: "UPDATE products SET expiry_date = $1 WHERE code = 'MED-003'", params: [dayPlus(utc, 91)] },
      { sql: "UPDATE products SET expiry_date = '' WHERE code = 'MED-004'", params: [] },
      productStatement({ code: "EQ", name: "Au seuil", stock: 5, minStock: 5, purchasePrice: 1_000, expiry: "31/12/2026" }),
      productStatement({ code: "ZERO", name: "Vide", stock: 0, minStock: 0, purchasePrice: 0, expiry: "45000" }),
      // Factors that multiply to 0 value the stock by the purchase unit.
      productStatement({ code: "NOFAC", name: "Sans facteur", stock: 2, minStock: 1, purchasePrice: 300, subPerPurchase: 0, detailPerSub: 4 }),
      productStatement({ code: "OFF", name: "Retiré", stock: 0, minStock: 9, purchasePrice: 50, expiry: dayPlus(utc, -1), active: 0 }),
      ...Array.from({ length: 5 }, (_, i) =>
        productStatement({ code: `LOW-${i}`, name: `Bas ${i}`, stock: 10 - i, minStock: 20, purchasePrice: 0 }),
      ),
    ]);

    const data = await figures.loadDashboard();
    expect(data.k.products).toBe(4 + 3 + 5);
    expect(data.k.low_count).toBe(2 + 5);
    expect(data.k.stock_value).toBe(sampleStockValue + 5_000 + 600);
    // The bare number is read as a Julian day, far in the past; the day-first text not at all.
    expect(data.k.expiry_count).toBe(3);
    expect(data.low.map((product) => product.code)).toEqual(["ZERO", "EQ", "LOW-4", "LOW-3", "LOW-2", "LOW-1"]);
    // Ordered as stored texts: the bare number sorts after the dates.
    expect(data.exp.map((product) => product.code)).toEqual(["MED-001", "MED-002", "ZERO"]);
    expect(data.exp[2]).toMatchObject({ name: "Vide", stock: 0, active: 1 });
  });

  it("lists the seven sales and six movements recorded last, by id, with their names", async () => {
    host = await startTestHost();
    const figures = await freshFigures();
    const today = todayIso();
    await figures.writeBatch([
      { sql: "INSERT INTO customers (name) VALUES ($1)", params: ["Rabe"] },
      ...Array.from({ length: 8 }, (_, i) =>
        saleStatement({ reference: `VTE-${i + 1}`, date: dayPlus(today, -i), total: 100 * (i + 1), customerId: i === 7 ? 1 : 99 }),
      ),
      // An older date on the newest id still comes first.
      saleStatement({ reference: "VTE-OLD", date: "2020-01-01", total: 1, customerId: null }),
      ...[
        [1, "Entrée", 10, "Achat"],
        [2, "Sortie", -3, "Vente"],
        [999, "Sortie", -1, "Produit supprimé"],
        [3, "Ajustement", 0, ""],
        [4, "Entrée", 5, "Achat"],
        [1, "Sortie", -2, "Vente"],
        [2, "Ajustement", -1, ""],
      ].map(([productId, type, quantity, reason]) => ({
        sql: "INSERT INTO stock_movements (product_id, type, quantity, reason, date) VALUES ($1, $2, $3, $4, $5)",
        params: [productId, type, quantity, reason, today],
      })),
    ]);

    const data = await figures.loadDashboard();
    expect(data.sales.map((sale) => [sale.reference, sale.customer])).toEqual([
      ["VTE-OLD", null],
      ["VTE-8", "Rabe"],
      ["VTE-7", null],
      ["VTE-6", null],
      ["VTE-5", null],
      ["VTE-4", null],
      ["VTE-3", null],
    ]);
    expect(data.movements.map((movement) => [movement.product, movement.quantity, movement.reason])).toEqual([
      ["Amoxicilline 500 mg", -1, ""],
      ["Paracétamol 500 mg", -2, "Vente"],
      ["Eau distillée 1 L", 5, "Achat"],
      ["SRO sachet", 0, ""],
      ["Amoxicilline 500 mg", -3, "Vente"],
      ["Paracétamol 500 mg", 10, "Achat"],
    ]);
  });
});
