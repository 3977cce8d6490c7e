import { Printer, ShoppingBag, X } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { formatMoney, formatNumber } from "../db/format";
import { quantityStep, stockOf, type CartLine } from "./cart";
import { paymentMethods, pdfModes, type SaleTotals } from "./payment";
import type { PartnerRow } from "./products";

export interface CartPanelProps {
  cart: readonly CartLine[];
  totals: SaleTotals;
  customers: readonly PartnerRow[];
  selectedCustomerId: string;
  discountInput: string | number;
  receivedInput: string;
  paymentMethod: string;
  pdfMode: string;
  onClear: () => void;
  onQuantity: (lineKey: string, text: string) => void;
  onRemove: (lineKey: string) => void;
  onCustomer: (id: string) => void;
  onDiscount: (text: string) => void;
  onReceived: (text: string) => void;
  onMethod: (method: string) => void;
  onPdfMode: (mode: string) => void;
  onCheckout: () => void;
}

function CartRow({ line, onQuantity, onRemove }: { line: CartLine } & Pick<CartPanelProps, "onQuantity" | "onRemove">) {
  const step = quantityStep(line);
  return (
    <div className="cart-item">
      <div>
        <b>{line.name}</b>
        <small>
          {formatMoney(line.formatPrice)} / {line.saleLabel} · retire {formatNumber(line.factor)} {line.sale_unit}
        </small>
      </div>
      <input
        type="number"
        aria-label={`Quantité ${line.name}`}
        value={line.qty}
        min={step}
        step={step}
        max={stockOf(line) / line.factor}
        onChange={(event) => onQuantity(line.lineKey, event.target.value)}
      />
      <strong>{formatMoney(line.qty * line.formatPrice)}</strong>
      <button type="button" aria-label="Retirer" onClick={() => onRemove(line.lineKey)}>
        <X />
      </button>
    </div>
  );
}

function Totals({ totals }: { totals: SaleTotals }) {
  const { subtotal, discount, totalDue, amountReceived } = totals;
  return (
    <div className="totals">
      <div>
        <span>Sous-total</span>
        <b>{formatMoney(subtotal)}</b>
      </div>
      <div>
        <span>Remise</span>
        <b>- {formatMoney(discount)}</b>
      </div>
      <div className="grand">
        <span>Total à payer</span>
        <b>{formatMoney(totalDue)}</b>
      </div>
      {amountReceived > totalDue && (
        <div>
          <span>Monnaie à rendre</span>
          <b>{formatMoney(amountReceived - totalDue)}</b>
        </div>
      )}
      {amountReceived < totalDue && (
        <div className="due">
          <span>Crédit client</span>
          <b>{formatMoney(totalDue - amountReceived)}</b>
        </div>
      )}
    </div>
  );
}

export function CartPanel(props: CartPanelProps) {
  const { cart, totals } = props;
  const receivedLabel = totals.isCredit ? "Acompte reçu (Ar)" : "Montant reçu (Ar)";
  const receivedHint = totals.isCredit
    ? "0 Ar autorisé : le reste devient une dette client"
    : "Laisser vide = payé en totalité";
  return (
    <div className="panel cart-panel">
      <div className="panel-head">
        <div>
          <h2>Ticket de vente flash</h2>
          <p>{cart.length} ligne(s)</p>
        </div>
        {cart.length > 0 && (
          <button type="button" className="link-danger" onClick={props.onClear}>
            Vider
          </button>
        )}
      </div>
      <div className="cart-items">
        {cart.length === 0 ? (
          <div className="empty-cart">
            <ShoppingBag />
            <b>Le ticket est vide</b>
            <small>Choisissez un format de vente à gauche.</small>
          </div>
        ) : (
          cart.map((line) => (
            <CartRow key={line.lineKey} line={line} onQuantity={props.onQuantity} onRemove={props.onRemove} />
          ))
        )}
      </div>
      <div className="checkout">
        <div className="form-grid cols2">
          <Field label="Client">
            <select value={props.selectedCustomerId} onChange={(event) => props.onCustomer(event.target.value)}>
              <option value="">Client comptoir</option>
              {props.customers.map((customer) => (
                <option key={customer.id} value={String(customer.id)}>
                  {customer.name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Mode de paiement">
            <select value={props.paymentMethod} onChange={(event) => props.onMethod(event.target.value)}>
              {paymentMethods.map((method) => (
                <option key={method} value={method}>
                  {method}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Remise (Ar)">
            <input
              type="number"
              min={0}
              max={totals.subtotal}
              value={props.discountInput}
              onChange={(event) => props.onDiscount(event.target.value)}
            />
          </Field>
          <Field label={receivedLabel} hint={receivedHint}>
            <input
              type="number"
              min={0}
              value={props.receivedInput}
              onChange={(event) => props.onReceived(event.target.value)}
            />
          </Field>
          <Field label="PDF après encaissement">
            <select value={props.pdfMode} onChange={(event) => props.onPdfMode(event.target.value)}>
              {pdfModes.map((mode) => (
                <option key={mode.value} value={mode.value}>
                  {mode.label}
                </option>
              ))}
            </select>
          </Field>
        </div>
        <Totals totals={totals} />
        <Button className="checkout-btn" icon={Printer} type="button" disabled={cart.length === 0} onClick={props.onCheckout}>
          {totals.isCredit ? "Enregistrer la vente à crédit" : "Encaisser et générer le reçu"}
        </Button>
      </div>
    </div>
  );
}
