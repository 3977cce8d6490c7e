// Which receipt a sale gets: after a checkout, the kind chosen on the page;
// from the history, the button pressed.
import { printDocument } from "../documents/printDocument";
import type { ReceiptCustomer, ReceiptLine, ReceiptSale } from "../documents/receipts";
import type { Settings } from "../shell/pageContract";
import { isThermalMode, ticketWidth } from "./payment";
import type { SaleDetail } from "./SalesHistory";

export function printSaleReceipt(
  pdfMode: string,
  sale: ReceiptSale,
  lines: readonly ReceiptLine[],
  customer: ReceiptCustomer | null,
  settings: Settings,
): Promise<string | null> {
  if (isThermalMode(pdfMode)) return printDocument({ name: "ticket", args: [sale, lines, customer, settings, ticketWidth(pdfMode)] });
  return printDocument({ name: "invoice", args: [sale, lines, customer, settings] });
}

// A reprint names the customer as the history read it, empty for the counter.
export function reprintSale(kind: string, detail: SaleDetail, settings: Settings): Promise<string | null> {
  const sale = { ...detail.sale, items: detail.items };
  const customer = { name: detail.sale.customer ?? "" };
  return printSaleReceipt(kind, sale, detail.items, customer, settings);
}
