// A supply: its receive formats, its line editing and its one batch, which
// converts every line into detail units.
import { lastInsertIdRef, type SqlStatement } from "../db/access";
import { parseNumber } from "../db/errors";
import { formatNumber } from "../db/format";
import { detailPerPurchase, detailPerSub, unitCost } from "../db/units";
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
  quantity: string | number;
  receive_key: string;
  receive_label: string;
  factor: number;
  unit_price: string | number;
  batch_number: string;
  expiry_date: string;
}

export const blankPurchaseLine: PurchaseLine = {
  product_id: "",
  quantity: 1,
  receive_key: "purchase",
  receive_label: "",
  factor: 1,
  unit_price: 0,
  batch_number: "",
  expiry_date: "",
};

function textOf(value: string | number | null | undefined): string {
  return value === null || value === undefined ? "" : String(value);
}

// Costs only, from the purchase price: never sale prices.
export function receiveFormats(product: ProductRow | null | undefined): ReceiveFormat[] {
  if (!product) return [];
  const formats: ReceiveFormat[] = [
    {
      key: "purchase",
      label: textOf(product.purchase_unit) || "Conditionnement",
      factor: detailPerPurchase(product),
      price: parseNumber(product.purchase_price),
    },
  ];
  const subUnit = textOf(product.sub_unit);
  if (subUnit !== "") {
    formats.push({ key: "sub", label: subUnit, factor: detailPerSub(product), price: unitCost(product) * detailPerSub(product) });
  }
  formats.push({ key: "detail", label: textOf(product.sale_unit) || "Unité", factor: 1, price: unitCost(product) });
  return formats;
}

export function productById(products: readonly ProductRow[], id: string): ProductRow | undefined {
  return products.find((product) => String(product.id) === id);
}

function withFormat(line: PurchaseLine, format: ReceiveFormat | undefined, key: string): PurchaseLine {
  if (!format) return { ...line, receive_key: key, receive_label: "", factor: 1, unit_price: 0 };
  return { ...line, receive_key: format.key, receive_label: format.label, factor: format.factor, unit_price: format.price };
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

export function purchaseTotal(lines: readonly PurchaseLine[]): number {
  return lines.reduce((sum, line) => sum + parseNumber(line.quantity) * parseNumber(line.unit_price), 0);
}

export function convertedQuantity(line: PurchaseLine): number {
  return parseNumber(line.quantity) * line.factor;
}

export function purchaseRefusal(supplierId: string, lines: readonly PurchaseLine[]): string | null {
  if (supplierId === "" || lines.length === 0 || lines.some((line) => line.product_id === "")) {
    return "Complétez le fournisseur et toutes les lignes.";
  }
  return null;
}

export interface SupplyHead {
  reference: string;
  supplierId: string;
  date: string;
}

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
    const quantity = parseNumber(line.quantity);
    const unitPrice = parseNumber(line.unit_price);
    const base = quantity * line.factor;
    const product = productById(products, line.product_id);
    const perPurchase = product ? detailPerPurchase(product) : 1;
    const newPrice = (unitPrice / line.factor) * perPurchase;
    const productId = Number(line.product_id);
    const batch = line.batch_number ?? "";
    const expiry = line.expiry_date ?? "";
    statements.push(
      {
        sql:
          "INSERT INTO purchase_items(purchase_id,product_id,quantity,unit_price,purchase_unit,base_quantity,batch_number,expiry_date) " +
          "VALUES ($1,$2,$3,$4,$5,$6,$7,$8)",
        params: [lastInsertIdRef(0), productId, quantity, unitPrice, line.receive_label, base, batch, expiry],
      },
      {
        sql:
          "UPDATE products SET stock=stock+$1,purchase_price=$2," +
          "batch_number=CASE WHEN $3<>'' THEN $4 ELSE batch_number END," +
          "expiry_date=CASE WHEN $5<>'' THEN $6 ELSE expiry_date END,updated_at=CURRENT_TIMESTAMP WHERE id=$7",
        params: [base, newPrice, batch, batch, expiry, expiry, productId],
        minRowsAffected: 1,
      },
      {
        sql: "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) VALUES ($1,$2,$3,$4,$5,$6)",
        params: [productId, "Entrée", base,
          `Approvisionnement : ${formatNumber(quantity)} ${line.receive_label}`, head.reference, head.date],
      },
    );
  }
  return statements;
}
