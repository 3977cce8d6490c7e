// The two lists of the partners page.
import { selectRows } from "../db/access";
import { customerOwedSql } from "./partners";
import type { PartnerRow } from "./products";

export interface PartnerLists {
  customers: PartnerRow[];
  suppliers: PartnerRow[];
}

// Both read side by side; when either fails, neither is shown.
export async function loadPartners(): Promise<PartnerLists> {
  const [customers, suppliers] = await Promise.all([
    selectRows<PartnerRow>("SELECT * FROM customers ORDER BY name"),
    selectRows<PartnerRow>("SELECT * FROM suppliers ORDER BY name"),
  ]);
  return { customers, suppliers };
}

export async function readCustomerOwed(id: number): Promise<number> {
  const [row] = await selectRows<{ owed: number | null }>(customerOwedSql, [id]);
  return Number(row?.owed ?? 0);
}
