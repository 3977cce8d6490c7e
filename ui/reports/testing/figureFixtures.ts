// Rows for the figure tests, written as the pages of the pharmacy write them:
// each set as one batch through the real host.
import { vi } from "vitest";
import type { SqlStatement } from "../../db/access";

export function dayPlus(isoDate: string, days: number): string {
  const day = new Date(`${isoDate}T00:00:00Z`);
  day.setUTCDate(day.getUTCDate() + days);
  return day.toISOString().slice(0, 10);
}

export function utcToday(): string {
  return new Date().toISOString().slice(0, 10);
}

// A fresh page life of the data layer and of the figure modules above it.
export async function freshFigures() {
  vi.resetModules();
  const access = await import("../../db/access");
  const dashboard = await import("../dashboardFigures");
  const reports = await import("../reportFigures");
  return { ...access, ...dashboard, ...reports };
}

export interface SaleFixture {
  reference: string;
  date: string;
  total: number;
  paid?: number;
  subtotal?: number;
  discount?: number;
  status?: string;
  customerId?: number | null;
}

export function saleStatement(sale: SaleFixture): SqlStatement {
  return {
    sql:
      "INSERT INTO sales (reference, customer_id, date, subtotal, discount, total, paid, status) " +
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
    params: [
      sale.reference,
      sale.customerId ?? null,
      sale.date,
      sale.subtotal ?? sale.total,
      sale.discount ?? 0,
      sale.total,
      sale.paid ?? sale.total,
      sale.status ?? "Payée",
    ],
  };
}

export interface ProductFixture {
  code: string;
  name: string;
  stock: number;
  minStock: number;
  purchasePrice: number;
  subPerPurchase?: number;
  detailPerSub?: number;
  expiry?: string;
  batch?: string;
  active?: number;
}

export function productStatement(product: ProductFixture): SqlStatement {
  return {
    sql:
      "INSERT INTO products (code, name, stock, min_stock, purchase_price, sub_per_purchase, detail_per_sub, " +
      "expiry_date, batch_number, active) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
    params: [
      product.code,
      product.name,
      product.stock,
      product.minStock,
      product.purchasePrice,
      product.subPerPurchase ?? 1,
      product.detailPerSub ?? 1,
      product.expiry ?? "",
      product.batch ?? "",
      product.active ?? 1,
    ],
  };
}
