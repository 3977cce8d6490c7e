// The three lists of the supplies page.
import { selectRows } from "../db/access";
import type { SqlRow } from "../platform";
import type { PartnerRow, ProductRow } from "./products";

export type PurchaseRow = SqlRow & { id: number; supplier: string | null };

export interface SupplyLists {
  purchases: PurchaseRow[];
  products: ProductRow[];
  suppliers: PartnerRow[];
}

// Read side by side; any failure fails the whole read.
export async function loadPurchasesData(): Promise<SupplyLists> {
  const [purchases, products, suppliers] = await Promise.all([
    selectRows<PurchaseRow>(
      "SELECT p.*, s.name AS supplier FROM purchases p LEFT JOIN suppliers s ON s.id = p.supplier_id ORDER BY p.id DESC",
    ),
    selectRows<ProductRow>("SELECT * FROM products WHERE active = 1 ORDER BY name"),
    selectRows<PartnerRow>("SELECT * FROM suppliers ORDER BY name"),
  ]);
  return { purchases, products, suppliers };
}
