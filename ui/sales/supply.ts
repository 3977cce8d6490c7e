// A supply: its receive formats, its line editing and its one batch, which
// converts every line into detail units.
import { lastInsertIdRef, type ExecResult, type SqlStatement } from "../db/access";
import { readStoredAmount } from "../db/numbers";
import { formatDate, formatNumber } from "../db/format";
import { roundMoney, roundQuantity } from "../db/money";
import { detailPerPurchase, detailPerSub, unitCost } from "../db/units";
import { readFieldText, readNumberField, type NumberRules } from "../shell/controls/numberRules";
import type { ProductRow } from "./products";

export type ReceiveKey = "purchase" | "sub" | "detail";

export interface ReceiveFormat {
  key: ReceiveKey;
  label: string;
  factor: number;
  price: number;
}

export interface PurchaseLine {
  product_id: string;
  // Quantity and price as typed. A price that is a number is the cost the
  // line was pre-filled with, left alone: it is kept as it is.
  quantity: string;
  receive_key: string;
  receive_label: string;
  factor: number;
  unit_price: string | number;
  batch_number: string;
  expiry_date: string;
}

export const blankPurchaseLine: PurchaseLine = {
  product_id: "",
  quantity: "1",
  receive_key: "purchase",
  receive_label: "",
  factor: 1,
  unit_price: "0",
  batch_number: "",
  expiry_date: "",
};

// Both must be typed: an emptied quantity would store a line of nothing, an
// emptied price a purchase price of 0 that nobody typed.
export const quantityRules: NumberRules = { min: 0.01, step: 0.01, required: true };
export const priceRules: NumberRules = { min: 0, step: 0.01, required: true, amount: true };

export const quantityLabel = "Quantité";

export function priceLabel(line: PurchaseLine): string {
  return `Prix / ${line.receive_label || "format"}`;
}

function textOf(value: string | number | null | undefined): string {
  return value === null || value === undefined ? "" : String(value);
}

// Costs only, from the purchase price: never sale prices. A cost found by
// division is held to the cent, as the price field takes it.
export function receiveFormats(product: ProductRow | null | undefined): ReceiveFormat[] {
  if (!product) return [];
  const formats: ReceiveFormat[] = [
    {
      key: "purchase",
      label: textOf(product.purchase_unit) || "Conditionnement",
      factor: detailPerPurchase(product),
      price: readStoredAmount(product.purchase_price),
    },
  ];
  const subUnit = textOf(product.sub_unit);
  if (subUnit !== "") {
    formats.push({
      key: "sub",
      label: subUnit,
      factor: detailPerSub(product),
      price: roundMoney(unitCost(product) * detailPerSub(product)),
    });
  }
  formats.push({ key: "detail", label: textOf(product.sale_unit) || "Unité", factor: 1, price: roundMoney(unitCost(product)) });
  return formats;
}

export function productById(products: readonly ProductRow[], id: string): ProductRow | undefined {
  return products.find((product) => String(product.id) === id);
}

function withFormat(line: PurchaseLine, format: ReceiveFormat | undefined, key: string): PurchaseLine {
  if (!format) return { ...line, receive_key: key, receive_label: "", factor: 1, unit_price: "0" };
  return {
    ...line,
    receive_key: format.key,
    receive_label: format.label,
    factor: format.factor,
    unit_price: format.price,
  };
}

export type PurchaseField = keyof PurchaseLine;

export function updatePurchaseLine(
  lines: readonly PurchaseLine[],
  index: number,
  field: PurchaseField,
  value: string,
  products: readonly ProductRow[],
): PurchaseLine[] {
  return lines.map((line, position) => {
    if (position !== index) return line;
    if (field === "product_id") {
      const [first] = receiveFormats(productById(products, value));
      return withFormat({ ...line, product_id: value }, first, "purchase");
    }
    if (field === "receive_key") {
      const format = receiveFormats(productById(products, line.product_id)).find((f) => f.key === value);
      return withFormat(line, format, value);
    }
    return { ...line, [field]: value };
  });
}

// A typed number as its field reads it; an empty or unreadable field counts
// as 0 (the form refuses either before anything is written).
function typedOrZero(text: string | number, rules: NumberRules): number {
  if (typeof text === "number") return text;
  const typed = readFieldText(text, rules);
  return typed.state === "value" ? typed.value : 0;
}

function lineQuantity(line: PurchaseLine): number {
  return typedOrZero(line.quantity, quantityRules);
}

function linePrice(line: PurchaseLine): number {
  return typedOrZero(line.unit_price, priceRules);
}

function lineAmount(line: PurchaseLine): number {
  return roundMoney(lineQuantity(line) * linePrice(line));
}

export function purchaseTotal(lines: readonly PurchaseLine[]): number {
  return roundMoney(lines.reduce((sum, line) => sum + lineAmount(line), 0));
}

// The first refusal of a line's quantity or typed price, in its field's words.
function lineRefusal(line: PurchaseLine): string | null {
  const readings = [readNumberField(quantityLabel, line.quantity, quantityRules)];
  // A pre-filled cost is the stored price's own, whatever its decimals.
  if (typeof line.unit_price === "string") readings.push(readNumberField(priceLabel(line), line.unit_price, priceRules));
  return readings.find((reading) => !reading.ok)?.message ?? null;
}

export type ShownTotal = { complete: true; total: number } | { complete: false; refusedLines: number[] };

// The total as the form shows it: none while a line is refused, since the sum
// of the others is not what the supply will cost. Lines count from 1.
export function shownPurchaseTotal(lines: readonly PurchaseLine[]): ShownTotal {
  const refusedLines = lines.flatMap((line, index) => (lineRefusal(line) === null ? [] : [index + 1]));
  return refusedLines.length === 0 ? { complete: true, total: purchaseTotal(lines) } : { complete: false, refusedLines };
}

export function convertedQuantity(line: PurchaseLine): number {
  return roundQuantity(lineQuantity(line) * line.factor);
}

export function purchaseRefusal(supplierId: string, lines: readonly PurchaseLine[]): string | null {
  if (supplierId === "" || lines.length === 0 || lines.some((line) => line.product_id === "")) {
    return "Complétez le fournisseur et toutes les lignes.";
  }
  for (const line of lines) {
    const refusal = lineRefusal(line);
    if (refusal !== null) return refusal;
  }
  return null;
}

export interface SupplyHead {
  reference: string;
  supplierId: string;
  date: string;
}

// The oldest units expire first: while stock from before remains, a later
// expiry than the stored one does not replace it (nor its batch). Takes the
// new expiry twice, as $first and $first+1.
function keepsStoredExpiry(first: number): string {
  return (
    `($${first}<>'' AND ROUND(stock,6)>0 AND COALESCE(expiry_date,'')<>'' AND expiry_date<$${first + 1})`
  );
}

const statementsPerLine = 4;

function movementReason(line: PurchaseLine, quantity: number): string {
  return `Approvisionnement : ${formatNumber(quantity)} ${line.receive_label}`;
}

function keptBatchReason(line: PurchaseLine, quantity: number): string {
  const batch = line.batch_number === "" ? "nouveau lot" : `nouveau lot ${line.batch_number}`;
  return `${movementReason(line, quantity)} — ${batch}, péremption ${formatDate(line.expiry_date)}`;
}

// Per line: its stored row; its movement, whose reason names the new batch
// when the stored one is kept; batch and expiry, which change no row exactly
// when the stored ones are kept; then stock and purchase price.
export function purchaseStatements(
  head: SupplyHead,
  lines: readonly PurchaseLine[],
  products: readonly ProductRow[],
): SqlStatement[] {
  const total = purchaseTotal(lines);
  const statements: SqlStatement[] = [
    {
      sql: "INSERT INTO purchases(reference,supplier_id,date,total,paid) VALUES ($1,$2,$3,$4,$5)",
      params: [head.reference, Number(head.supplierId), head.date, total, total],
    },
  ];
  for (const line of lines) {
    const quantity = lineQuantity(line);
    const unitPrice = linePrice(line);
    const base = convertedQuantity(line);
    const product = productById(products, line.product_id);
    const perPurchase = product ? detailPerPurchase(product) : 1;
    // A pre-filled cost left alone keeps the stored purchase price exactly:
    // a cost found by division is shown to the cent, and 33,33 × 30 is not 1 000.
    const newPrice =
      typeof line.unit_price === "number" && product
        ? readStoredAmount(product.purchase_price)
        : roundMoney((unitPrice / line.factor) * perPurchase);
    const productId = Number(line.product_id);
    const batch = line.batch_number;
    const expiry = line.expiry_date;
    statements.push(
      {
        sql:
          "INSERT INTO purchase_items(purchase_id,product_id,quantity,unit_price,purchase_unit,base_quantity,batch_number,expiry_date) " +
          "VALUES ($1,$2,$3,$4,$5,$6,$7,$8)",
        params: [lastInsertIdRef(0), productId, quantity, unitPrice, line.receive_label, base, batch, expiry],
      },
      {
        sql:
          "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) " +
          `SELECT id,$1,$2,CASE WHEN ${keepsStoredExpiry(3)} THEN $5 ELSE $6 END,$7,$8 FROM products WHERE id=$9`,
        params: ["Entrée", base, expiry, expiry, keptBatchReason(line, quantity), movementReason(line, quantity),
          head.reference, head.date, productId],
      },
      {
        sql:
          "UPDATE products SET batch_number=CASE WHEN $1<>'' THEN $2 ELSE batch_number END," +
          `expiry_date=CASE WHEN $3<>'' THEN $4 ELSE expiry_date END WHERE id=$5 AND NOT ${keepsStoredExpiry(6)}`,
        params: [batch, batch, expiry, expiry, productId, expiry, expiry],
      },
      {
        sql: "UPDATE products SET stock=ROUND(stock+$1,6),purchase_price=$2,updated_at=CURRENT_TIMESTAMP WHERE id=$3",
        params: [base, newPrice, productId],
        minRowsAffected: 1,
      },
    );
  }
  return statements;
}

// The lines whose medicine kept its stored batch and expiry, read from the
// stored batch's results.
export function linesKeepingExpiry(lines: readonly PurchaseLine[], results: readonly ExecResult[]): PurchaseLine[] {
  return lines.filter((_, index) => results[1 + index * statementsPerLine + 2]?.rowsAffected === 0);
}

export function supplySuccessMessage(reference: string, kept: readonly PurchaseLine[], products: readonly ProductRow[]): string {
  const stored = `Approvisionnement ${reference} enregistré et converti en unités de détail.`;
  if (kept.length === 0) return stored;
  const names = [...new Set(kept.map((line) => productById(products, line.product_id)?.name ?? line.product_id))];
  return (
    `${stored} Lot et péremption en stock conservés pour ${names.join(", ")} : les unités déjà en stock expirent en ` +
    "premier ; le nouveau lot est noté dans le mouvement."
  );
}
