// A sale as the checkout sends it, through the real host's transaction
// command on a real database: stored whole, or not at all.
import { afterEach, describe, expect, it } from "vitest";
import { invokeCommand, type SqlRow } from "../platform";
import { freshLayer } from "../db/testing/dataHelpers";
import { startTestHost, type TestHost } from "./host";

let host: TestHost | undefined;

afterEach(async () => {
  globalThis.__ZANVEK__ = undefined;
  if (host) await host.close();
  host = undefined;
});

interface Statement {
  sql: string;
  params: unknown[];
  minRowsAffected?: number;
}

interface CartLine {
  productId: number;
  name: string;
  quantity: number;
  unitPrice: number;
}

const saleDate = "2026-03-14";

// The head of the sale, then per line its row (pointing at the head through
// the reference), the guarded stock decrement and the movement.
function saleBatch(reference: string, lines: CartLine[]): Statement[] {
  const total = lines.reduce((sum, line) => sum + line.quantity * line.unitPrice, 0);
  const statements: Statement[] = [
    {
      sql: "INSERT INTO sales (reference, date, subtotal, total, paid) VALUES ($1, $2, $3, $4, $5)",
      params: [reference, saleDate, total, total, total],
    },
  ];
  for (const line of lines) {
    statements.push(
      {
        sql:
          "INSERT INTO sale_items (sale_id, product_id, product_name, quantity, base_quantity, unit_price, total) " +
          "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        params: [{ __lastInsertId: 0 }, line.productId, line.name, line.quantity, line.quantity, line.unitPrice,
          line.quantity * line.unitPrice],
      },
      {
        sql: "UPDATE products SET stock = stock - $1, updated_at = CURRENT_TIMESTAMP WHERE id = $2 AND stock >= $3",
        params: [line.quantity, line.productId, line.quantity],
        minRowsAffected: 1,
      },
      {
        sql: "INSERT INTO stock_movements (product_id, type, quantity, reason, reference, date) VALUES ($1, $2, $3, $4, $5, $6)",
        params: [line.productId, "sortie", -line.quantity, "Vente", reference, saleDate],
      },
    );
  }
  return statements;
}

interface ExecResult {
  rowsAffected: number;
  lastInsertId: number;
}

async function startWithTwoProducts() {
  host = await startTestHost();
  const layer = await freshLayer();
  await layer.openDatabase();
  const added = await invokeCommand<ExecResult[]>("execute_sqlite_transaction", {
    statements: [
      { sql: "INSERT INTO products (code, name, stock) VALUES ($1, $2, $3)", params: ["T-PARA", "Paracétamol 500 mg", 40] },
      { sql: "INSERT INTO products (code, name, stock) VALUES ($1, $2, $3)", params: ["T-AMOX", "Amoxicilline 1 g", 5] },
    ],
  });
  const [paracetamol, amoxicillin] = added.map((result) => result.lastInsertId);
  const stockOf = async (id: number) =>
    (await layer.selectRows<{ stock: number }>("SELECT stock FROM products WHERE id = $1", [id]))[0].stock;
  const rowsOf = (sql: string, params: unknown[]) => layer.selectRows<SqlRow>(sql, params);
  const cart: CartLine[] = [
    { productId: paracetamol, name: "Paracétamol 500 mg", quantity: 12, unitPrice: 500 },
    { productId: amoxicillin, name: "Amoxicilline 1 g", quantity: 4, unitPrice: 2500 },
  ];
  return { paracetamol, amoxicillin, stockOf, rowsOf, cart };
}

describe("a sale through execute_sqlite_transaction", () => {
  it("stores the sale, its lines, the stock decrements and the movements", async () => {
    const { paracetamol, amoxicillin, stockOf, rowsOf, cart } = await startWithTwoProducts();

    const results = await invokeCommand<ExecResult[]>("execute_sqlite_transaction", {
      statements: saleBatch("VTE-TEST-0001", cart),
    });

    expect(results).toHaveLength(7);
    const saleId = results[0].lastInsertId;
    expect(results.map((result) => result.rowsAffected)).toEqual([1, 1, 1, 1, 1, 1, 1]);
    expect(await rowsOf("SELECT reference, total FROM sales WHERE id = $1", [saleId])).toEqual([
      { reference: "VTE-TEST-0001", total: 16000 },
    ]);
    expect(await rowsOf("SELECT product_id, quantity, total FROM sale_items WHERE sale_id = $1 ORDER BY id", [saleId]))
      .toEqual([
        { product_id: paracetamol, quantity: 12, total: 6000 },
        { product_id: amoxicillin, quantity: 4, total: 10000 },
      ]);
    expect(await stockOf(paracetamol)).toBe(28);
    expect(await stockOf(amoxicillin)).toBe(1);
    expect(await rowsOf("SELECT product_id, quantity FROM stock_movements WHERE reference = $1 ORDER BY id", ["VTE-TEST-0001"]))
      .toEqual([
        { product_id: paracetamol, quantity: -12 },
        { product_id: amoxicillin, quantity: -4 },
      ]);
  });

  it("stores nothing when a line wants more than the stock, and says the data changed", async () => {
    const { paracetamol, amoxicillin, stockOf, rowsOf, cart } = await startWithTwoProducts();
    const tooMuch = cart.map((line) => (line.productId === amoxicillin ? { ...line, quantity: 6 } : line));

    await expect(
      invokeCommand("execute_sqlite_transaction", { statements: saleBatch("VTE-TEST-0002", tooMuch) }),
    ).rejects.toBe("L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");

    expect(await rowsOf("SELECT id FROM sales WHERE reference = $1", ["VTE-TEST-0002"])).toEqual([]);
    expect(await rowsOf("SELECT id FROM sale_items WHERE product_id IN ($1, $2)", [paracetamol, amoxicillin])).toEqual([]);
    expect(await rowsOf("SELECT id FROM stock_movements WHERE reference = $1", ["VTE-TEST-0002"])).toEqual([]);
    expect(await stockOf(paracetamol)).toBe(40);
    expect(await stockOf(amoxicillin)).toBe(5);
  });
});
