// The counter's cart: lines per product and sale format, kept within the
// stock as loaded. Every change returns a new cart and leaves the old one.
import { roundMoney, roundQuantity } from "../db/money";
import { readStoredAmount, readTypedNumber, typedText } from "../db/numbers";
import { readableStock, type SaleFormat } from "../db/units";
import { isSet, type ProductRow } from "./products";

export type CartLine = ProductRow & {
  lineKey: string;
  qty: number;
  // The quantity field's text as typed; read into `qty` when settled.
  qtyText: string;
  factor: number;
  saleLabel: string;
  formatPrice: number;
};

// A sum of quantities times factors may land a hair above the stock.
const addTolerance = 1e-9;

export function stockOf(product: ProductRow): number {
  return readStoredAmount(product.stock);
}

function lowerBound(product: ProductRow): number {
  return isSet(product.fractional_sale) ? 0.01 : 1;
}

// The detail units a line takes from stock, as stored.
export function baseQuantity(line: CartLine): number {
  return roundQuantity(line.qty * line.factor);
}

export function lineTotal(line: CartLine): number {
  return roundMoney(line.qty * line.formatPrice);
}

function detailUnitsInCart(cart: readonly CartLine[], productId: number, exceptKey?: string): number {
  return roundQuantity(
    cart
      .filter((line) => line.id === productId && line.lineKey !== exceptKey)
      .reduce((sum, line) => sum + baseQuantity(line), 0),
  );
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
  if (roundQuantity(inCart + format.factor) > stockOf(product) + addTolerance) {
    return { cart: [...cart], refusal: `Stock insuffisant : ${readableStock(product)} disponible.` };
  }
  const lineKey = lineKeyOf(product, format);
  if (cart.some((line) => line.lineKey === lineKey)) {
    return {
      cart: cart.map((line) => (line.lineKey === lineKey ? withQuantity(line, line.qty + 1) : line)),
    };
  }
  const added: CartLine = {
    ...product,
    lineKey,
    qty: 1,
    qtyText: typedText(1),
    factor: format.factor,
    saleLabel: format.label,
    formatPrice: format.price,
  };
  return { cart: [...cart, added] };
}

function withQuantity(line: CartLine, qty: number): CartLine {
  return { ...line, qty, qtyText: typedText(qty) };
}

// No tolerance here: a typed quantity never exceeds the stock left.
function upperBound(cart: readonly CartLine[], line: CartLine): number {
  const others = detailUnitsInCart(cart, line.id, line.lineKey);
  return Math.max(0, roundQuantity(stockOf(line) - others) / line.factor);
}

// While the person types: the text is kept as typed, and a readable quantity
// within its bounds already counts in the totals.
export function typeCartQuantity(cart: readonly CartLine[], lineKey: string, text: string): CartLine[] {
  return cart.map((line) => {
    if (line.lineKey !== lineKey) return line;
    const typed = readTypedNumber(text);
    const fits = typed.state === "value" && typed.value >= lowerBound(line) && typed.value <= upperBound(cart, line);
    return { ...line, qtyText: text, qty: fits ? typed.value : line.qty };
  });
}

// On leaving the field, Enter, and at checkout: the text is read and held to
// the line's bounds (an empty field counts as 0). An unreadable text is left
// for its field to refuse.
export function setCartQuantity(cart: readonly CartLine[], lineKey: string, text: string): CartLine[] {
  return cart.map((line) => {
    if (line.lineKey !== lineKey) return line;
    // The text the line itself wrote stands for its exact quantity.
    if (text === typedText(line.qty)) return { ...line, qtyText: text };
    const typed = readTypedNumber(text);
    if (typed.state === "unreadable") return { ...line, qtyText: text };
    const wanted = typed.state === "value" ? typed.value : 0;
    const qty = Math.max(lowerBound(line), Math.min(wanted, upperBound(cart, line)));
    return qty === wanted ? { ...line, qty, qtyText: text } : withQuantity(line, qty);
  });
}

// Every line's typed text read and held to its bounds, one after the other.
export function settleCartQuantities(cart: readonly CartLine[]): CartLine[] {
  return cart.reduce<CartLine[]>((current, line) => setCartQuantity(current, line.lineKey, line.qtyText), [...cart]);
}

export function hasUnreadableQuantity(cart: readonly CartLine[]): boolean {
  return cart.some((line) => readTypedNumber(line.qtyText).state === "unreadable");
}

export function removeCartLine(cart: readonly CartLine[], lineKey: string): CartLine[] {
  return cart.filter((line) => line.lineKey !== lineKey);
}

// A format the stock as loaded cannot hold even once is offered disabled.
export function formatAvailable(product: ProductRow, format: SaleFormat): boolean {
  return stockOf(product) + addTolerance >= format.factor;
}

export function tileSubtitle(product: ProductRow): string {
  const found = [product.dosage, product.generic_name, product.category].find(
    (value) => value !== null && value !== undefined && value !== "",
  );
  return found === undefined ? "" : String(found);
}
