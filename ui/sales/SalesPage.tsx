import { useEffect, useRef, useState } from "react";
import { ReceiptText } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
import type { PageProps } from "../shell/pageContract";
import { errorText } from "../db/errors";
import { makeReference, todayIso } from "../db/format";
import type { SaleFormat } from "../db/units";
import type { SqlRow } from "../platform";
import { CartPanel } from "./CartPanel";
import { ProductPicker } from "./ProductPicker";
import { SaleDetailWindow, SalesHistory, type ReprintKind, type SaleDetail } from "./SalesHistory";
import { addToCart, removeCartLine, setCartQuantity, type CartLine } from "./cart";
import { initialPdfMode, receivedAfterMethodChange, saleTotals } from "./payment";
import type { PartnerRow, ProductRow } from "./products";
import { printSaleReceipt, reprintSale } from "./receiptPrinting";
import { checkoutRefusal, saleLineRecord, saleRecord } from "./saleBatch";
import { loadSalesData, readSaleLines, recordSale, type SalesData, type SaleRow } from "./salesData";

const counterMethod = "Espèces";

export function SalesPage({ settings = {}, notify = () => undefined, reload = async () => undefined }: PageProps) {
  const [sellableProducts, setSellableProducts] = useState<ProductRow[]>([]);
  const [customerRows, setCustomerRows] = useState<PartnerRow[]>([]);
  const [recentSales, setRecentSales] = useState<SaleRow[]>([]);
  // Each cart change works on the cart as last changed, not as last shown,
  // so quick clicks all count.
  const cartRef = useRef<CartLine[]>([]);
  const [cart, setCartState] = useState<CartLine[]>([]);
  const [searchText, setSearchText] = useState("");
  const [selectedCustomerId, setSelectedCustomerId] = useState("");
  const [discountInput, setDiscountInput] = useState<string | number>(0);
  const [receivedInput, setReceivedInput] = useState("");
  const [paymentMethod, setPaymentMethod] = useState(counterMethod);
  const [pdfMode, setPdfMode] = useState(() => initialPdfMode(settings));
  const [historyOpen, setHistoryOpen] = useState(false);
  const [detailSale, setDetailSale] = useState<SaleDetail | null>(null);
  // A second press while a checkout is being checked or written is ignored.
  const checkingOut = useRef(false);

  const setCart = (next: CartLine[]) => {
    cartRef.current = next;
    setCartState(next);
  };

  const receive = (part: Partial<SalesData>) => {
    if (part.products) setSellableProducts(part.products);
    if (part.customers) setCustomerRows(part.customers);
    if (part.recentSales) setRecentSales(part.recentSales);
  };

  useEffect(() => {
    loadSalesData(receive).catch(() => undefined);
  }, []);

  const totals = saleTotals(cart, { discountInput, receivedInput, paymentMethod });

  const pick = (product: ProductRow, format: SaleFormat) => {
    const change = addToCart(cartRef.current, product, format);
    if (change.refusal) notify(change.refusal, "error");
    else setCart(change.cart);
    setSearchText("");
  };

  const chooseMethod = (method: string) => {
    setPaymentMethod(method);
    setReceivedInput(receivedAfterMethodChange(method, receivedInput));
  };

  const resetSale = () => {
    setCart([]);
    setSelectedCustomerId("");
    setDiscountInput(0);
    setReceivedInput("");
    setPaymentMethod(counterMethod);
  };

  const checkoutSale = async () => {
    const lines = cartRef.current;
    const refusal = checkoutRefusal(lines, totals, selectedCustomerId);
    if (refusal) {
      notify(refusal, "error");
      return;
    }
    if (checkingOut.current) return;
    checkingOut.current = true;
    const sale = saleRecord(totals, {
      reference: makeReference("VTE"),
      date: todayIso(),
      selectedCustomerId,
      paymentMethod,
    });
    const customer = customerRows.find((row) => String(row.id) === selectedCustomerId) ?? null;
    let saleId: number;
    try {
      saleId = await recordSale(sale, lines);
    } catch (error) {
      notify(`Vente annulée : ${errorText(error)}`, "error");
      return;
    } finally {
      checkingOut.current = false;
    }
    // Taken from the click's cart and choices, before the page is reset.
    const receiptSale = { id: saleId, ...sale };
    const receiptLines = lines.map(saleLineRecord);
    notify(`Vente flash ${sale.reference} enregistrée.`);
    resetSale();
    try {
      await printSaleReceipt(pdfMode, receiptSale, receiptLines, customer, settings);
      await loadSalesData(receive);
      await reload();
    } catch (error) {
      notify(`Vente ${sale.reference} enregistrée, mais le reçu PDF n'a pas pu être créé : ${errorText(error)}`, "error");
      await loadSalesData(receive).catch(() => undefined);
      await reload().catch(() => undefined);
    }
  };

  const openSaleDetail = async (sale: SaleRow) => {
    let items: SqlRow[];
    try {
      items = await readSaleLines(sale.id);
    } catch {
      return;
    }
    setDetailSale({ sale, items });
  };

  const reprint = async (detail: SaleDetail, kind: ReprintKind) => {
    try {
      const saved = await reprintSale(kind, detail, settings);
      if (saved === null) return;
      await reload();
      notify("Facture générée avec succès.");
    } catch (error) {
      notify(errorText(error), "error");
    }
  };

  return (
    <>
      <PageTitle
        title="Vente flash"
        subtitle="Vente rapide à la boîte, à la plaquette, au comprimé, au litre ou en quantité fractionnée"
        actions={
          <Button type="button" variant="secondary" icon={ReceiptText} onClick={() => setHistoryOpen(true)}>
            Historique des ventes
          </Button>
        }
      />
      <div className="pos-grid">
        <ProductPicker products={sellableProducts} searchText={searchText} onSearch={setSearchText} onPick={pick} />
        <CartPanel
          cart={cart}
          totals={totals}
          customers={customerRows}
          selectedCustomerId={selectedCustomerId}
          discountInput={discountInput}
          receivedInput={receivedInput}
          paymentMethod={paymentMethod}
          pdfMode={pdfMode}
          onClear={() => setCart([])}
          onQuantity={(lineKey, text) => setCart(setCartQuantity(cartRef.current, lineKey, text))}
          onRemove={(lineKey) => setCart(removeCartLine(cartRef.current, lineKey))}
          onCustomer={setSelectedCustomerId}
          onDiscount={setDiscountInput}
          onReceived={setReceivedInput}
          onMethod={chooseMethod}
          onPdfMode={setPdfMode}
          onCheckout={() => void checkoutSale()}
        />
      </div>
      <SalesHistory
        open={historyOpen}
        sales={recentSales}
        onClose={() => setHistoryOpen(false)}
        onOpenSale={(sale) => void openSaleDetail(sale)}
      />
      <SaleDetailWindow detail={detailSale} onClose={() => setDetailSale(null)} onReprint={(d, k) => void reprint(d, k)} />
    </>
  );
}
