// The counter's cart: lines per product and sale format, kept within the
// stock as loaded. Every change returns a new cart and leaves the old one.
import { readNumber } from "../db/numbers";
import { parseNumber } from "../db/errors";
import { readableStock, type SaleFormat } from "../db/units";
import { isSet, type ProductRow } from "./products";

export type CartLine = ProductRow & {
  lineKey: string;
  qty: number;
  factor: number;
  saleLabel: string;
  formatPrice: number;
};

// A sum of quantities times factors may land a hair above the stock.
const addTolerance = 1e-9;
const pickerSize = 12;

export function stockOf(product: ProductRow): number {
  const stock = readNumber(product.stock);
  return Number.isNaN(stock) ? 0 : stock;
}

function lowerBound(product: ProductRow): number {
  return isSet(product.fractional_sale) ? 0.01 : 1;
}

function detailUnitsInCart(cart: readonly CartLine[], productId: number, exceptKey?: string): number {
  return cart
    .filter((line) => line.id === productId && line.lineKey !== exceptKey)
    .reduce((sum, line) => sum + line.qty * line.factor, 0);
}

export function lineKeyOf(product: ProductRow, format: SaleFormat): string {
  return `${product.id}-${format.key}`;
}

export interface CartChange {
  cart: CartLine[];
  refusal?: string;
}

export function addToCart(cart: readonly CartLine[], product: ProductRow, format: SaleFormat): CartChange {
  const inCart = detailUnitsInCart(cart, product.id);
  if (inCart + format.factor > stockOf(product) + addTolerance) {
    return { cart: [...cart], refusal: `Stock insuffisant : ${readableStock(product)} disponible.` };
  }
  const lineKey = lineKeyOf(product, format);
  if (cart.some((line) => line.lineKey === lineKey)) {
    return { cart: cart.map((line) => (line.lineKey === lineKey ? { ...line, qty: line.qty + 1 } : line)) };
  }
  const added: CartLine = {
    ...product,
    lineKey,
    qty: 1,
    factor: format.factor,
    saleLabel: format.label,
    formatPrice: format.price,
  };
  return { cart: [...cart, added] };
}

// No tolerance here: a typed quantity never exceeds the stock left.
export function setCartQuantity(cart: readonly CartLine[], lineKey: string, text: string): CartLine[] {
  return cart.map((line) => {
    if (line.lineKey !== lineKey) return line;
    const others = detailUnitsInCart(cart, line.id, lineKey);
    const upper = Math.max(0, (stockOf(line) - others) / line.factor);
    const typed = parseNumber(text);
    return { ...line, qty: Math.max(lowerBound(line), Math.min(typed, upper)) };
  });
}

export function removeCartLine(cart: readonly CartLine[], lineKey: string): CartLine[] {
  return cart.filter((line) => line.lineKey !== lineKey);
}

export function quantityStep(product: ProductRow): number {
  return lowerBound(product);
}

// A format the stock as loaded cannot hold even once is offered disabled.
export function formatAvailable(product: ProductRow, format: SaleFormat): boolean {
  return stockOf(product) + addTolerance >= format.factor;
}

function containsText(value: string | number | null | undefined, needle: string): boolean {
  return String(value ?? "").toLowerCase().includes(needle);
}

// The tiles: the first products, in their loaded order, that match the search.
export function pickerTiles(products: readonly ProductRow[], searchText: string): ProductRow[] {
  const needle = searchText.toLowerCase();
  return products
    .filter((p) => [p.name, p.code, p.barcode, p.generic_name].some((value) => containsText(value, needle)))
    .slice(0, pickerSize);
}

export function tileSubtitle(product: ProductRow): string {
  const found = [product.dosage, product.generic_name, product.category].find(
    (value) => value !== null && value !== undefined && value !== "",
  );
  return found === undefined ? "" : String(found);
}
