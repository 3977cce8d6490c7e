// The three packaging levels of a medicine (purchase unit, sub unit, detail
// unit). Every stock quantity is a number of detail units; these helpers move
// between the levels. A record is a products row or the product form's state.

import { formatNumber } from "./format";
import { roundMoney } from "./money";
import { readStoredNumberOr, type FieldValue } from "./numbers";

type UnitField =
  | "purchase_unit"
  | "sub_unit"
  | "sale_unit"
  | "unit"
  | "sub_per_purchase"
  | "detail_per_sub"
  | "sale_price"
  | "sale_price_sub"
  | "sale_price_purchase"
  | "purchase_price"
  | "stock";

export type UnitRecord = Partial<Record<UnitField, FieldValue>>;

export interface LevelPrices {
  detail: number;
  sub: number;
  purchase: number;
}

export type SaleFormatKey = "detail" | "sub" | "purchase";

export interface SaleFormat {
  key: SaleFormatKey;
  label: string;
  factor: number;
  price: number;
}

// A factor is never 0 or negative: a quantity is divided by it.
const smallestFactor = 0.000001;
// What a stock may miss a whole unit by, or keep as a remainder, and still
// count as whole.
const stockTolerance = 0.000000001;
const ownLevelAbove = 1.000001;

function isBlank(value: FieldValue): boolean {
  return value === undefined || value === null || value === "";
}

function firstLabel(candidates: FieldValue[], fallback: string): string {
  const found = candidates.find((value) => !isBlank(value));
  return found === undefined ? fallback : String(found);
}

export function detailPerSub(medicine?: UnitRecord | null): number {
  return Math.max(readStoredNumberOr(medicine?.detail_per_sub, 1), smallestFactor);
}

export function subPerPurchase(medicine?: UnitRecord | null): number {
  return Math.max(readStoredNumberOr(medicine?.sub_per_purchase, 1), smallestFactor);
}

export function detailPerPurchase(medicine?: UnitRecord | null): number {
  return detailPerSub(medicine) * subPerPurchase(medicine);
}

// Purchase cost of one detail unit.
export function unitCost(medicine?: UnitRecord | null): number {
  return readStoredNumberOr(medicine?.purchase_price, 0) / detailPerPurchase(medicine);
}

// The price of each level as entered, a blank level derived from the level
// below. An entered 0 stays 0: that is what the product form stores.
export function levelPrices(medicine?: UnitRecord | null): LevelPrices {
  if (!medicine) return { detail: 0, sub: 0, purchase: 0 };
  const detail = readStoredNumberOr(medicine.sale_price, 0);
  const sub = isBlank(medicine.sale_price_sub)
    ? roundMoney(detail * detailPerSub(medicine))
    : readStoredNumberOr(medicine.sale_price_sub, 0);
  const purchase = isBlank(medicine.sale_price_purchase)
    ? roundMoney(sub * subPerPurchase(medicine))
    : readStoredNumberOr(medicine.sale_price_purchase, 0);
  return { detail, sub, purchase };
}

// What the point of sale charges for a level: its own price, or the derived
// one when that price is 0.
function chargedPrice(levelPrice: FieldValue, detailPrice: number, factor: number): number {
  const own = readStoredNumberOr(levelPrice, 0);
  return own === 0 ? roundMoney(detailPrice * factor) : own;
}

// The formats a medicine can be sold in: detail always, then the sub and
// purchase levels when they differ from the detail unit.
export function saleFormats(medicine: UnitRecord): SaleFormat[] {
  const detailLabel = firstLabel([medicine.sale_unit, medicine.unit], "Unité");
  const detailPrice = readStoredNumberOr(medicine.sale_price, 0);
  const formats: SaleFormat[] = [{ key: "detail", label: detailLabel, factor: 1, price: detailPrice }];

  if (!isBlank(medicine.sub_unit)) {
    const label = String(medicine.sub_unit);
    const factor = detailPerSub(medicine);
    if (factor !== 1 || label !== detailLabel) {
      formats.push({ key: "sub", label, factor, price: chargedPrice(medicine.sale_price_sub, detailPrice, factor) });
    }
  }

  const purchaseLabel = firstLabel([medicine.purchase_unit, medicine.unit], "Conditionnement");
  const purchaseFactor = detailPerPurchase(medicine);
  if (purchaseFactor !== 1 || purchaseLabel !== detailLabel) {
    formats.push({
      key: "purchase",
      label: purchaseLabel,
      factor: purchaseFactor,
      price: chargedPrice(medicine.sale_price_purchase, detailPrice, purchaseFactor),
    });
  }
  return formats;
}

// The stock told across the levels, e.g. "2 Boîte + 2 Plaquette + 3 Comprimé".
export function readableStock(medicine?: UnitRecord | null): string {
  let rest = Math.max(readStoredNumberOr(medicine?.stock, 0), 0);
  const perPurchase = detailPerPurchase(medicine);
  const perSub = detailPerSub(medicine);
  const parts: string[] = [];

  if (perPurchase > ownLevelAbove) {
    const count = Math.floor((rest + stockTolerance) / perPurchase);
    if (count >= 1) {
      parts.push(`${formatNumber(count)} ${firstLabel([medicine?.purchase_unit, medicine?.unit], "conditionnement")}`);
      rest -= count * perPurchase;
    }
  }

  const subUnit = medicine?.sub_unit;
  if (!isBlank(subUnit) && perSub > ownLevelAbove && rest >= perSub - stockTolerance) {
    const count = Math.floor((rest + stockTolerance) / perSub);
    parts.push(`${formatNumber(count)} ${String(subUnit)}`);
    rest -= count * perSub;
  }

  if (rest > stockTolerance || parts.length === 0) {
    parts.push(`${formatNumber(rest)} ${firstLabel([medicine?.sale_unit, medicine?.unit], "unité")}`);
  }
  return parts.join(" + ");
}
