// What the medicines list shows of each loaded row: the search, the state
// badge and the texts of its cells.

import { formatDate, formatMoney, formatNumber } from "../db/format";
import { detailPerPurchase, detailPerSub, readableStock, subPerPurchase } from "../db/units";
import { textIndex, type TextIndex } from "../shell/textSearch";
import type { ProductRow } from "./productRow";

// The list's search: name, generic name, code, barcode and category.
export function catalogueIndex(products: readonly ProductRow[]): TextIndex<ProductRow> {
  return textIndex(products, (product) => [
    product.name,
    product.generic_name,
    product.code,
    product.barcode,
    product.category,
  ]);
}

const watchWindowMs = 90 * 86_400_000;

// Expired batches included: the day named, at 00:00 UTC, is at most 90 days
// from now. A text that is no year-month-day date is not watched.
export function expiryWatched(product: Pick<ProductRow, "expiry_date">, now: Date): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(product.expiry_date ?? "");
  if (!match) return false;
  const day = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return day <= now.getTime() + watchWindowMs;
}

export interface StateBadge {
  label: string;
  className: string;
}

export function stateBadge(product: ProductRow, now: Date): StateBadge {
  if (Number(product.stock) <= Number(product.min_stock)) return { label: "Stock faible", className: "badge danger" };
  if (expiryWatched(product, now)) return { label: "À surveiller", className: "badge warning" };
  return { label: "Disponible", className: "badge success" };
}

export interface CellTexts {
  main: string;
  sub: string;
}

function present(value: string | null): boolean {
  return value !== null && value !== "";
}

export function medicineCell(product: ProductRow): CellTexts {
  const parts = [product.code];
  if (present(product.dosage)) parts.push(String(product.dosage));
  if (present(product.generic_name)) parts.push(String(product.generic_name));
  return { main: product.name, sub: parts.join(" · ") };
}

export function packagingCell(product: ProductRow): CellTexts {
  const saleUnit = product.sale_unit ?? "";
  const purchaseUnit = product.purchase_unit ?? "";
  if (present(product.sub_unit)) {
    const subUnit = String(product.sub_unit);
    return {
      main: `${formatNumber(subPerPurchase(product))} ${subUnit} / ${purchaseUnit}`,
      sub: `${formatNumber(detailPerSub(product))} ${saleUnit} / ${subUnit}`,
    };
  }
  return {
    main: `${formatNumber(detailPerPurchase(product))} ${saleUnit} / ${purchaseUnit}`,
    sub: "Sans sous-conditionnement",
  };
}

export function batchCell(product: ProductRow): CellTexts {
  return { main: present(product.batch_number) ? String(product.batch_number) : "—", sub: formatDate(product.expiry_date) };
}

export function priceCell(product: ProductRow): CellTexts {
  return { main: formatMoney(product.sale_price), sub: `/${product.sale_unit ?? ""}` };
}

export function stockCell(product: ProductRow): CellTexts {
  return {
    main: readableStock(product),
    sub: `${formatNumber(product.stock)} ${product.sale_unit ?? ""} au total`,
  };
}
