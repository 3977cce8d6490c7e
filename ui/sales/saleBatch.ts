// A sale as one list of statements: the sale, then per cart line its stored
// line, the guarded stock decrement and the "Sortie" movement.
import { lastInsertIdRef, type SqlStatement } from "../db/access";
import { formatNumber } from "../db/format";
import { baseQuantity, lineTotal, type CartLine } from "./cart";
import type { SaleTotals } from "./payment";

export interface SaleRecord {
  reference: string;
  customer_id: number | null;
  date: string;
  subtotal: number;
  discount: number;
  total: number;
  paid: number;
  payment_method: string;
  status: string;
}

export interface SaleLineRecord {
  product_name: string;
  quantity: number;
  sale_unit: string;
  unit_price: number;
  total: number;
}

export interface SaleChoice {
  reference: string;
  date: string;
  selectedCustomerId: string;
  paymentMethod: string;
}

// Stopped before anything is read or written; null when the sale may go on.
export function checkoutRefusal(cart: readonly CartLine[], totals: SaleTotals, selectedCustomerId: string): string | null {
  if (cart.length === 0) return "Ajoutez au moins un médicament.";
  const owesSomething = totals.isCredit || totals.amountReceived < totals.totalDue;
  if (owesSomething && selectedCustomerId === "") return "Choisissez un client pour une vente à crédit.";
  if (totals.amountReceived < 0) return "Le montant reçu ne peut pas être négatif.";
  return null;
}

export function saleRecord(totals: SaleTotals, choice: SaleChoice): SaleRecord {
  return {
    reference: choice.reference,
    customer_id: choice.selectedCustomerId === "" ? null : Number(choice.selectedCustomerId),
    date: choice.date,
    subtotal: totals.subtotal,
    discount: totals.discount,
    total: totals.totalDue,
    paid: Math.min(totals.amountReceived, totals.totalDue),
    payment_method: choice.paymentMethod,
    status: totals.amountReceived >= totals.totalDue ? "Payée" : "Crédit",
  };
}

export function saleLineRecord(line: CartLine): SaleLineRecord {
  return {
    product_name: line.name,
    quantity: line.qty,
    sale_unit: line.saleLabel,
    unit_price: line.formatPrice,
    total: lineTotal(line),
  };
}

export function saleStatements(sale: SaleRecord, cart: readonly CartLine[]): SqlStatement[] {
  const statements: SqlStatement[] = [
    {
      sql:
        "INSERT INTO sales(reference,customer_id,date,subtotal,discount,total,paid,payment_method,status) " +
        "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9)",
      params: [sale.reference, sale.customer_id, sale.date, sale.subtotal, sale.discount, sale.total, sale.paid,
        sale.payment_method, sale.status],
    },
  ];
  for (const line of cart) {
    const base = baseQuantity(line);
    const stored = saleLineRecord(line);
    statements.push(
      {
        sql:
          "INSERT INTO sale_items(sale_id,product_id,product_name,quantity,sale_unit,base_quantity,unit_price,total) " +
          "VALUES ($1,$2,$3,$4,$5,$6,$7,$8)",
        params: [lastInsertIdRef(0), line.id, stored.product_name, stored.quantity, stored.sale_unit, base,
          stored.unit_price, stored.total],
      },
      {
        // Compared and written at six decimals, so the very last fraction sells.
        sql:
          "UPDATE products SET stock=ROUND(stock-$1,6),updated_at=CURRENT_TIMESTAMP " +
          "WHERE id=$2 AND ROUND(stock,6) >= ROUND($3,6)",
        params: [base, line.id, base],
        minRowsAffected: 1,
      },
      {
        sql: "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) VALUES ($1,$2,$3,$4,$5,$6)",
        params: [line.id, "Sortie", -base, `Vente de ${formatNumber(line.qty)} ${line.saleLabel}`, sale.reference,
          sale.date],
      },
    );
  }
  return statements;
}
