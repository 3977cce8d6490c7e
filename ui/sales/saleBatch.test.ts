import { describe, expect, it } from "vitest";
import { saleFormats } from "../db/units";
import { addToCart, setCartQuantity, type CartLine } from "./cart";
import { boxOfBlisters } from "./testing/fixtures";
import { saleTotals } from "./payment";
import { checkoutRefusal, saleRecord, saleStatements } from "./saleBatch";

const product = boxOfBlisters();
const [tablet, blister] = saleFormats(product);

function blisterAndFiveTablets(): CartLine[] {
  let cart = addToCart([], product, blister).cart;
  cart = addToCart(cart, product, tablet).cart;
  return setCartQuantity(cart, "7-detail", "5");
}

const choice = { reference: "VTE-1-AAAA", date: "2026-03-14", selectedCustomerId: "", paymentMethod: "Espèces" };

describe("checkoutRefusal", () => {
  const cart = blisterAndFiveTablets(); // 1500 + 750 = 2250
  const totals = (receivedInput: string, paymentMethod = "Espèces", discountInput = "0") =>
    saleTotals(cart, { discountInput, receivedInput, paymentMethod });

  it.each([
    ["an empty cart", [], totals(""), "", "Ajoutez au moins un médicament."],
    ["partial payment without a customer", cart, totals("2000"), "", "Choisissez un client pour une vente à crédit."],
    ["credit without a customer", cart, totals("5000", "Crédit (dette)"), "", "Choisissez un client pour une vente à crédit."],
    ["a negative amount without a customer", cart, totals("-1"), "", "Choisissez un client pour une vente à crédit."],
    ["a negative amount with a customer", cart, totals("-1"), "4", "Le montant reçu ne peut pas être négatif."],
    ["partial payment with a customer", cart, totals("2000"), "4", null],
    ["a total of 0, cash, nobody", cart, totals("", "Espèces", "5000"), "", null],
  ])("%s", (_case, lines, saleTotalsValue, customer, refusal) => {
    expect(checkoutRefusal(lines, saleTotalsValue, customer)).toBe(refusal);
  });
});

describe("saleRecord", () => {
  const cart = blisterAndFiveTablets();
  it.each([
    ["partial cash with a customer", "4", "Espèces", "2000", "0", { customer_id: 4, paid: 2000, status: "Crédit", discount: 0, total: 2250 }],
    ["credit with nil deposit", "4", "Crédit (dette)", "0", "0", { customer_id: 4, paid: 0, status: "Crédit", discount: 0, total: 2250 }],
    ["credit with a deposit of 5 000", "4", "Crédit (dette)", "5 000", "0", { customer_id: 4, paid: 2250, status: "Payée", discount: 0, total: 2250 }],
    ["credit fully covered", "4", "Crédit (dette)", "2250", "0", { customer_id: 4, paid: 2250, status: "Payée", discount: 0, total: 2250 }],
    ["change is not stored", "", "Espèces", "3000", "0", { customer_id: null, paid: 2250, status: "Payée", discount: 0, total: 2250 }],
    ["a discount as large as the subtotal", "", "Espèces", "", "2250", { customer_id: null, paid: 0, status: "Payée", discount: 2250, total: 0 }],
    ["a discount above the subtotal, stored as the subtotal", "", "Carte", "", "99 999", { customer_id: null, paid: 0, status: "Payée", discount: 2250, total: 0 }],
    ["a negative discount, stored as 0", "", "Carte", "", "-500", { customer_id: null, paid: 2250, status: "Payée", discount: 0, total: 2250 }],
    ["amounts to the cent", "4", "Espèces", "333,30", "1250,10", { customer_id: 4, paid: 333.3, status: "Crédit", discount: 1250.1, total: 999.9 }],
  ])("%s", (_case, selectedCustomerId, paymentMethod, receivedInput, discountInput, expected) => {
    const totals = saleTotals(cart, { discountInput, receivedInput, paymentMethod });
    expect(saleRecord(totals, { ...choice, selectedCustomerId, paymentMethod })).toMatchObject({
      ...expected,
      subtotal: 2250,
      payment_method: paymentMethod,
    });
  });
});

describe("saleStatements", () => {
  it("is the sale, then per line its row, the guarded decrement and the movement", () => {
    const cart = blisterAndFiveTablets();
    const sale = saleRecord(saleTotals(cart, { discountInput: "250", receivedInput: "", paymentMethod: "Carte" }), {
      ...choice,
      paymentMethod: "Carte",
    });
    const statements = saleStatements(sale, cart);
    expect(statements).toHaveLength(7);
    expect(statements[0].params).toEqual(["VTE-1-AAAA", null, "2026-03-14", 2250, 250, 2000, 2000, "Carte", "Payée"]);
    expect(statements.slice(1).map((s) => [s.params, s.minRowsAffected])).toEqual([
      [[{ __lastInsertId: 0 }, 7, "Paracétamol 500 mg", 1, "Plaquette", 10, 1500, 1500], undefined],
      [[10, 7, 10], 1],
      [[7, "Sortie", -10, "Vente de 1 Plaquette", "VTE-1-AAAA", "2026-03-14"], undefined],
      [[{ __lastInsertId: 0 }, 7, "Paracétamol 500 mg", 5, "Comprimé", 5, 150, 750], undefined],
      [[5, 7, 5], 1],
      [[7, "Sortie", -5, "Vente de 5 Comprimé", "VTE-1-AAAA", "2026-03-14"], undefined],
    ]);
    for (const statement of statements) {
      const used = [...statement.sql.matchAll(/\$(\d+)/g)].map((match) => Number(match[1]));
      expect(used).toEqual(statement.params.map((_, i) => i + 1));
    }
    expect(statements[2].sql).toBe(
      "UPDATE products SET stock=ROUND(stock-$1,6),updated_at=CURRENT_TIMESTAMP WHERE id=$2 AND ROUND(stock,6) >= ROUND($3,6)",
    );
  });

  it("writes a fractional quantity in the movement's reason the French way", () => {
    const fractional = boxOfBlisters({ fractional_sale: 1 });
    const cart = setCartQuantity(addToCart([], fractional, saleFormats(fractional)[0]).cart, "7-detail", "1.5");
    const sale = saleRecord(saleTotals(cart, { discountInput: "0", receivedInput: "", paymentMethod: "Espèces" }), choice);
    expect(saleStatements(sale, cart)[3].params[3]).toBe("Vente de 1,50 Comprimé");
  });
});
