// The reads and the one write of the counter.
import { selectRows, writeBatch } from "../db/access";
import type { SqlRow } from "../platform";
import { baseQuantity, type CartLine } from "./cart";
import type { PartnerRow, ProductRow } from "./products";
import { saleStatements, type SaleRecord } from "./saleBatch";

export type SaleRow = SqlRow & { id: number; reference: string; customer: string | null };

export interface SalesData {
  products: ProductRow[];
  customers: PartnerRow[];
  recentSales: SaleRow[];
}

// The counter's three lists, read side by side; any failure fails the whole read.
export async function loadSalesData(): Promise<SalesData> {
  const [products, customers, recentSales] = await Promise.all([
    selectRows<ProductRow>("SELECT * FROM products WHERE active=1 AND stock>0 ORDER BY name"),
    selectRows<PartnerRow>("SELECT * FROM customers ORDER BY name"),
    selectRows<SaleRow>(
      "SELECT s.*, c.name AS customer FROM sales s LEFT JOIN customers c ON c.id = s.customer_id ORDER BY s.id DESC LIMIT 100",
    ),
  ]);
  return { products, customers, recentSales };
}

// An early, named refusal only: the guarded decrements in the batch are what
// keep the stock from going below zero.
async function checkStock(cart: readonly CartLine[]): Promise<void> {
  for (const line of cart) {
    const [row] = await selectRows<{ stock: number }>("SELECT stock FROM products WHERE id=$1", [line.id]);
    const stock = row ? Number(row.stock) : 0;
    if (stock + 1e-9 < baseQuantity(line)) throw new Error(`Stock insuffisant pour ${line.name}`);
  }
}

// Resolves to the new sale's id once the sale is stored whole.
export async function recordSale(sale: SaleRecord, cart: readonly CartLine[]): Promise<number> {
  await checkStock(cart);
  const results = await writeBatch(saleStatements(sale, cart));
  return results[0].lastInsertId;
}

export function readSaleLines(saleId: number): Promise<SqlRow[]> {
  return selectRows("SELECT * FROM sale_items WHERE sale_id=$1", [saleId]);
}
