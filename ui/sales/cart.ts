// The counter's cart: lines per product and sale format, kept within the
// stock as loaded. Every change returns a new cart and leaves the old one.
import { formatMoney } from "../db/format";
import { roundMoney, roundQuantity } from "../db/money";
import { readStoredAmount, readTypedNumber, typedText } from "../db/numbers";
import { readableStock, type SaleFormat } from "../db/units";
import { boundText, unreadableRule } from "../shell/controls/numberRules";
import { isSet, type ProductRow } from "./products";

export type CartLine = ProductRow & {
  lineKey: string;
  qty: number;
  // The quantity field's text as typed. `qty` is what it reads as, and keeps
  // its last reading while the text cannot be read (`quantityReadable`).
  qtyText: string;
  factor: number;
  saleLabel: string;
  formatPrice: number;
};

// A sum of quantities times factors may land a hair above the stock.
const addTolerance = 1e-9;

function stockOf(product: ProductRow): number {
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

// No tolerance here: a quantity above the stock left is not sold.
function upperBound(cart: readonly CartLine[], line: CartLine): number {
  const others = detailUnitsInCart(cart, line.id, line.lineKey);
  return Math.max(0, roundQuantity(stockOf(line) - others) / line.factor);
}

// The quantities a line may hold: at least 1, or 0.01 for a medicine sold in
// fractions, and at most the stock its product's other lines leave.
export function quantityBounds(cart: readonly CartLine[], line: CartLine): { lower: number; upper: number } {
  return { lower: lowerBound(line), upper: upperBound(cart, line) };
}

// The upper bound as its message shows it, to six decimals: typed back, it
// stands for the bound itself, so the last fraction of a stock sells whole.
function shownBound(upper: number): number {
  const shown = readTypedNumber(boundText(upper));
  return shown.state === "value" ? shown.value : upper;
}

// The quantity field's text, kept as typed; the line counts what it reads as
// (an empty field as 0). Nothing is held to a bound here: a quantity outside
// its bounds stays visible, and its line says why (`cartLineBreach`).
export function setCartQuantity(cart: readonly CartLine[], lineKey: string, text: string): CartLine[] {
  return cart.map((line) => {
    if (line.lineKey !== lineKey) return line;
    const typed = readTypedNumber(text);
    if (typed.state === "unreadable") return { ...line, qtyText: text };
    const wanted = typed.state === "value" ? typed.value : 0;
    const upper = upperBound(cart, line);
    const qty = wanted === shownBound(upper) ? upper : wanted;
    return { ...line, qty, qtyText: text };
  });
}

export function quantityReadable(line: CartLine): boolean {
  return readTypedNumber(line.qtyText).state !== "unreadable";
}

// A medicine not sold in fractions leaves the shelf in whole detail units:
// 1,5 blister of 10 tablets is 15 tablets, 1,5 tablet is not.
function wholeUnitsBreach(line: CartLine): string | null {
  if (isSet(line.fractional_sale)) return null;
  const detailUnits = baseQuantity(line);
  if (Number.isInteger(detailUnits)) return null;
  if (line.factor === 1) return "nombre entier attendu";
  return `nombre entier de ${line.sale_unit} attendu (ici ${boundText(detailUnits)})`;
}

// Why a readable quantity cannot be sold as typed, in the words shown beside
// its field; null when it can.
export function cartLineBreach(cart: readonly CartLine[], line: CartLine): string | null {
  if (!quantityReadable(line)) return null;
  const { lower, upper } = quantityBounds(cart, line);
  if (line.qty < lower) return `au moins ${boundText(lower)}`;
  if (line.qty > upper) return `Stock disponible : ${boundText(upper)} ${line.saleLabel}`;
  return wholeUnitsBreach(line);
}

// The first line the checkout cannot store as shown, and why, in the words
// said beside the checkout button.
export function cartRefusal(cart: readonly CartLine[]): string | null {
  for (const line of cart) {
    const breach = quantityReadable(line) ? cartLineBreach(cart, line) : unreadableRule;
    if (breach !== null) return `Quantité à corriger : ${line.name} — ${breach}`;
  }
  return null;
}

// While a quantity cannot be read, its line and the cart's totals show no
// figure rather than an old one.
const noFigure = "—";

export function shownLineTotal(line: CartLine): string {
  return quantityReadable(line) ? formatMoney(lineTotal(line)) : noFigure;
}

export function shownCartAmount(cart: readonly CartLine[], amount: number): string {
  return cart.every(quantityReadable) ? formatMoney(amount) : noFigure;
}

export function quantityLabel(line: CartLine): string {
  return `Quantité ${line.name}`;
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
