import type { FormEvent, KeyboardEvent } from "react";
import { Printer, ShoppingBag, X } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { NumberField } from "../shell/controls/NumberField";
import { formatMoney, formatNumber } from "../db/format";
import {
  cartLineBreach,
  quantityLabel,
  quantityReadable,
  shownCartAmount,
  shownLineTotal,
  type CartLine,
} from "./cart";
import {
  discountLabel,
  discountRules,
  paymentMethods,
  pdfModes,
  receivedLabel,
  receivedRules,
  type SaleTotals,
} from "./payment";
import type { PartnerRow } from "./products";

export interface CartPanelProps {
  cart: readonly CartLine[];
  totals: SaleTotals;
  customers: readonly PartnerRow[];
  selectedCustomerId: string;
  discountInput: string;
  receivedInput: string;
  paymentMethod: string;
  pdfMode: string;
  busy: boolean;
  // Why the last checkout click stored nothing, while it still stands.
  checkoutProblem: string | null;
  onClear: () => void;
  onTypeQuantity: (lineKey: string, text: string) => void;
  onRemove: (lineKey: string) => void;
  onCustomer: (id: string) => void;
  onDiscount: (text: string) => void;
  onReceived: (text: string) => void;
  onMethod: (method: string) => void;
  onPdfMode: (mode: string) => void;
  onCheckout: (event: FormEvent<HTMLFormElement>) => void;
}

type CartRowProps = { line: CartLine; breach: string | null } & Pick<CartPanelProps, "onTypeQuantity" | "onRemove">;

// Enter in a quantity field does not cash the sale.
function keepEnter(event: KeyboardEvent<HTMLInputElement>) {
  if (event.key === "Enter") event.preventDefault();
}

function CartRow({ line, breach, onTypeQuantity, onRemove }: CartRowProps) {
  return (
    <div className="cart-item">
      <div>
        <b>{line.name}</b>
        <small>
          {formatMoney(line.formatPrice)} / {line.saleLabel} · retire {formatNumber(line.factor)} {line.sale_unit}
        </small>
      </div>
      <NumberField
        label={quantityLabel(line)}
        value={line.qtyText}
        onChange={(text) => onTypeQuantity(line.lineKey, text)}
        outOfBounds={breach}
        onKeyDown={keepEnter}
      />
      <strong>{shownLineTotal(line)}</strong>
      <button type="button" aria-label={`Retirer ${line.name}`} onClick={() => onRemove(line.lineKey)}>
        <X />
      </button>
    </div>
  );
}

function Totals({ totals, cart }: { totals: SaleTotals; cart: readonly CartLine[] }) {
  const { subtotal, discount, totalDue, amountReceived } = totals;
  const readable = cart.every(quantityReadable);
  const shown = (amount: number) => shownCartAmount(cart, amount);
  return (
    <div className="totals">
      <div>
        <span>Sous-total</span>
        <b>{shown(subtotal)}</b>
      </div>
      <div>
        <span>Remise</span>
        <b>- {shown(discount)}</b>
      </div>
      <div className="grand">
        <span>Total à payer</span>
        <b>{shown(totalDue)}</b>
      </div>
      {!readable && (
        <div className="due">
          <span>Quantité illisible : total en attente</span>
        </div>
      )}
      {readable && amountReceived > totalDue && (
        <div>
          <span>Monnaie à rendre</span>
          <b>{formatMoney(amountReceived - totalDue)}</b>
        </div>
      )}
      {readable && amountReceived < totalDue && (
        <div className="due">
          <span>Crédit client</span>
          <b>{formatMoney(totalDue - amountReceived)}</b>
        </div>
      )}
    </div>
  );
}

// One form, checked by the page at the click: it is not cashed while a typed
// number is wrong.
export function CartPanel(props: CartPanelProps) {
  const { cart, totals } = props;
  const receivedHint = totals.isCredit
    ? "0 Ar autorisé : le reste devient une dette client"
    : "Laisser vide = payé en totalité";
  return (
    <form className="panel cart-panel" noValidate onSubmit={props.onCheckout}>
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
            <CartRow
              key={line.lineKey}
              line={line}
              breach={cartLineBreach(cart, line)}
              onTypeQuantity={props.onTypeQuantity}
              onRemove={props.onRemove}
            />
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
          <NumberField
            label={discountLabel}
            value={props.discountInput}
            onChange={props.onDiscount}
            {...discountRules(totals.subtotal)}
          />
          <NumberField
            label={receivedLabel(totals.isCredit)}
            hint={receivedHint}
            value={props.receivedInput}
            onChange={props.onReceived}
            {...receivedRules}
          />
          <div className="receipt-choice">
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
        </div>
        <Totals totals={totals} cart={cart} />
        <Button className="checkout-btn" icon={Printer} type="submit" disabled={cart.length === 0} busy={props.busy}>
          {totals.isCredit ? "Enregistrer la vente à crédit" : "Encaisser et générer le reçu"}
        </Button>
        {props.checkoutProblem !== null && (
          <p className="field-error checkout-problem" role="alert">
            {props.checkoutProblem}
          </p>
        )}
      </div>
    </form>
  );
}
