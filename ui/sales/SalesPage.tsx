import { useCallback, useEffect, useMemo, useRef, useState, type FormEvent } from "react";
import { ReceiptText } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLatestRead } from "../shell/controls/useLatestRead";
import { useLoad } from "../shell/controls/useLoad";
import { useWriteGuard } from "../shell/controls/useWriteGuard";
import type { PageProps } from "../shell/pageContract";
import { tellDocumentFailure } from "../documents/documentFailure";
import { errorText } from "../db/errors";
import { makeReference, todayIso } from "../db/format";
import type { SaleFormat } from "../db/units";
import { CartPanel } from "./CartPanel";
import { ProductPicker } from "./ProductPicker";
import { SaleDetailWindow, SalesHistory, type ReprintKind, type SaleDetail } from "./SalesHistory";
import { addToCart, cartRefusal, removeCartLine, setCartQuantity, type CartLine } from "./cart";
import { initialPdfMode, paymentFieldsRefusal, receivedAfterMethodChange, saleTotals } from "./payment";
import type { ProductRow } from "./products";
import { printSaleReceipt, reprintSale } from "./receiptPrinting";
import { checkoutRefusal, saleLineRecord, saleRecord } from "./saleBatch";
import { loadSalesData, readSaleLines, recordSale, type SalesData, type SaleRow } from "./salesData";

const counterMethod = "Espèces";
const noLists: SalesData = { products: [], customers: [], recentSales: [] };

async function saleDetailOf(sale: SaleRow): Promise<SaleDetail> {
  return { sale, items: await readSaleLines(sale.id) };
}

export function SalesPage({ settings = {}, notify = () => undefined, reload = async () => undefined }: PageProps) {
  // Before the first read the lists are empty; a failed read shows why.
  const sales = useLoad(loadSalesData, []);
  const lists = sales.data ?? noLists;
  // Each cart change works on the cart as last changed, not as last shown,
  // so quick clicks all count.
  const cartRef = useRef<CartLine[]>([]);
  const [cart, setCartState] = useState<CartLine[]>([]);
  const [searchText, setSearchText] = useState("");
  const [selectedCustomerId, setSelectedCustomerId] = useState("");
  const [discountInput, setDiscountInput] = useState("0");
  const [receivedInput, setReceivedInput] = useState("");
  const [paymentMethod, setPaymentMethod] = useState(counterMethod);
  const [pdfMode, setPdfMode] = useState(() => initialPdfMode(settings));
  const [historyOpen, setHistoryOpen] = useState(false);
  const [detailSale, setDetailSale] = useState<SaleDetail | null>(null);
  const checkout = useWriteGuard();
  // Said under the checkout button from a refused click until nothing is
  // left to correct.
  const [problemShown, setProblemShown] = useState(false);

  const setCart = useCallback((next: CartLine[]) => {
    cartRef.current = next;
    setCartState(next);
  }, []);

  // A scanner types into the search box: it has the focus from the start,
  // again after every click on a format and when the lists come back.
  const searchRef = useRef<HTMLInputElement>(null);
  const listsShown = sales.error === null;
  useEffect(() => {
    if (listsShown) searchRef.current?.focus();
  }, [listsShown]);

  const fields = { discountInput, receivedInput, paymentMethod };
  const totals = useMemo(
    () => saleTotals(cart, { discountInput, receivedInput, paymentMethod }),
    [cart, discountInput, receivedInput, paymentMethod],
  );
  const fieldsProblem = cartRefusal(cart) ?? paymentFieldsRefusal(fields, totals.subtotal);
  useEffect(() => {
    if (fieldsProblem === null) setProblemShown(false);
  }, [fieldsProblem]);

  const pick = useCallback(
    (product: ProductRow, format: SaleFormat) => {
      const change = addToCart(cartRef.current, product, format);
      if (change.refusal) notify(change.refusal, "error");
      else setCart(change.cart);
      setSearchText("");
      searchRef.current?.focus();
    },
    [notify, setCart],
  );

  const chooseMethod = (method: string) => {
    setPaymentMethod(method);
    setReceivedInput(receivedAfterMethodChange(method, receivedInput));
  };

  const resetSale = () => {
    setCart([]);
    setSelectedCustomerId("");
    setDiscountInput("0");
    setReceivedInput("");
    setPaymentMethod(counterMethod);
  };

  const checkoutSale = async () => {
    // Stored exactly as shown: a quantity the screen shows outside its bounds
    // or unread stops the sale, and its line says why.
    const lines = cartRef.current;
    const saleTotalsNow = saleTotals(lines, fields);
    if ((cartRefusal(lines) ?? paymentFieldsRefusal(fields, saleTotalsNow.subtotal)) !== null) {
      setProblemShown(true);
      return;
    }
    const refusal = checkoutRefusal(lines, saleTotalsNow, selectedCustomerId);
    if (refusal) {
      notify(refusal, "error");
      return;
    }
    const sale = saleRecord(saleTotalsNow, {
      reference: makeReference("VTE"),
      date: todayIso(),
      selectedCustomerId,
      paymentMethod,
    });
    const customer = lists.customers.find((row) => String(row.id) === selectedCustomerId) ?? null;
    let saleId: number;
    try {
      saleId = await recordSale(sale, lines);
    } catch (error) {
      notify(`Vente annulée : ${errorText(error)}`, "error");
      return;
    }
    // Taken from the click's cart and choices, before the page is reset.
    const receiptSale = { id: saleId, ...sale };
    const receiptLines = lines.map(saleLineRecord);
    notify(`Vente flash ${sale.reference} enregistrée.`);
    resetSale();
    // The sale is stored: what fails from here on says so on its own.
    try {
      await printSaleReceipt(pdfMode, receiptSale, receiptLines, customer, settings);
    } catch (error) {
      notify(`Vente ${sale.reference} enregistrée, mais le reçu PDF n'a pas pu être créé : ${errorText(error)}`, "error");
    }
    sales.reload();
    try {
      await reload();
    } catch (error) {
      notify(`Vente ${sale.reference} enregistrée ; actualisation impossible : ${errorText(error)}`, "error");
    }
  };

  const submitCheckout = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    // The check marks every field in error; the first is brought into view,
    // and the button says why nothing is stored.
    const form = event.currentTarget;
    if (!form.checkValidity()) {
      setProblemShown(true);
      const first = form.querySelector<HTMLElement>(":invalid");
      (first?.closest(".cart-item") ?? first)?.scrollIntoView({ block: "nearest" });
      first?.focus({ preventScroll: true });
      return;
    }
    void checkout.run(checkoutSale);
  };

  // Two quick clicks in the history: the window shows the sale clicked last.
  const readSaleDetail = useLatestRead(saleDetailOf, setDetailSale);
  const openSaleDetail = async (sale: SaleRow) => {
    try {
      await readSaleDetail(sale);
    } catch (error) {
      notify(`Lecture impossible : ${errorText(error)}`, "error");
    }
  };

  const reprint = async (detail: SaleDetail, kind: ReprintKind) => {
    let saved: string | null;
    try {
      saved = await reprintSale(kind, detail, settings);
    } catch (error) {
      tellDocumentFailure(notify, error);
      return;
    }
    if (saved === null) return;
    try {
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
      {sales.error === null ? (
        <div className="pos-grid">
          <ProductPicker
            products={lists.products}
            searchText={searchText}
            onSearch={setSearchText}
            onPick={pick}
            searchRef={searchRef}
          />
          <CartPanel
            cart={cart}
            totals={totals}
            customers={lists.customers}
            selectedCustomerId={selectedCustomerId}
            discountInput={discountInput}
            receivedInput={receivedInput}
            paymentMethod={paymentMethod}
            pdfMode={pdfMode}
            busy={checkout.busy}
            checkoutProblem={problemShown ? fieldsProblem : null}
            onClear={() => setCart([])}
            onTypeQuantity={(lineKey, text) => setCart(setCartQuantity(cartRef.current, lineKey, text))}
            onRemove={(lineKey) => setCart(removeCartLine(cartRef.current, lineKey))}
            onCustomer={setSelectedCustomerId}
            onDiscount={setDiscountInput}
            onReceived={setReceivedInput}
            onMethod={chooseMethod}
            onPdfMode={setPdfMode}
            onCheckout={submitCheckout}
          />
        </div>
      ) : (
        <ReadError reason={sales.error} onRetry={sales.reload} />
      )}
      <SalesHistory
        open={historyOpen}
        sales={lists.recentSales}
        onClose={() => setHistoryOpen(false)}
        onOpenSale={(sale) => void openSaleDetail(sale)}
      />
      <SaleDetailWindow detail={detailSale} onClose={() => setDetailSale(null)} onReprint={(d, k) => void reprint(d, k)} />
    </>
  );
}
