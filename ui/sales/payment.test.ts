import { describe, expect, it } from "vitest";
import { addToCart, type CartLine } from "./cart";
import { boxOfBlisters } from "./testing/fixtures";
import {
  initialPdfMode,
  isThermalMode,
  paymentFieldsRefusal,
  receivedAfterMethodChange,
  saleTotals,
  ticketWidth,
} from "./payment";
import { saleFormats } from "../db/units";

function cartWorth(lines: number): CartLine[] {
  const product = boxOfBlisters({ stock: 1000 });
  const [tablet] = saleFormats(product);
  let cart: CartLine[] = [];
  for (let i = 0; i < lines; i += 1) cart = addToCart(cart, product, { ...tablet, price: 1750 }).cart;
  return cart;
}

describe("saleTotals", () => {
  const cart = cartWorth(6); // 6 × 1750 = 10500
  it.each([
    ["cash, field empty: paid in full", "0", "", "Espèces", { subtotal: 10500, discount: 0, totalDue: 10500, isCredit: false, amountReceived: 10500 }],
    ["cash with change", "", "12 000", "Espèces", { subtotal: 10500, discount: 0, totalDue: 10500, isCredit: false, amountReceived: 12000 }],
    ["credit, field empty", "500", "", "Crédit (dette)", { subtotal: 10500, discount: 500, totalDue: 10000, isCredit: true, amountReceived: 0 }],
    ["credit with a deposit typed the French way", "", "5\u00a0000", "Crédit (dette)", { subtotal: 10500, discount: 0, totalDue: 10500, isCredit: true, amountReceived: 5000 }],
    ["discount above the subtotal, held to it", "20000", "", "Carte", { subtotal: 10500, discount: 10500, totalDue: 0, isCredit: false, amountReceived: 0 }],
    ["negative discount, held to 0", "-500", "", "Carte", { subtotal: 10500, discount: 0, totalDue: 10500, isCredit: false, amountReceived: 10500 }],
    ["negative amount typed", "0", "-5", "Espèces", { subtotal: 10500, discount: 0, totalDue: 10500, isCredit: false, amountReceived: -5 }],
    ["unreadable amount: nothing paid", "0", "abc", "Espèces", { subtotal: 10500, discount: 0, totalDue: 10500, isCredit: false, amountReceived: 0 }],
    ["amounts as the app prints money", "1.000", "12.000", "Espèces", { subtotal: 10500, discount: 1000, totalDue: 9500, isCredit: false, amountReceived: 12000 }],
    ["amounts held to the cent", "0,125", "100,0049", "Espèces", { subtotal: 10500, discount: 0.13, totalDue: 10499.87, isCredit: false, amountReceived: 100 }],
  ])("%s", (_case, discountInput, receivedInput, paymentMethod, expected) => {
    expect(saleTotals(cart, { discountInput, receivedInput, paymentMethod })).toEqual(expected);
  });

  it("adds line totals held to the cent", () => {
    const product = boxOfBlisters({ stock: 1000 });
    const [tablet, blister] = saleFormats(product);
    const cart = addToCart(addToCart([], product, { ...tablet, price: 0.1 }).cart, product, { ...blister, price: 0.2 }).cart;
    expect(saleTotals(cart, { discountInput: "", receivedInput: "", paymentMethod: "Espèces" }).subtotal).toBe(0.3);
  });
});

describe("paymentFieldsRefusal", () => {
  it.each([
    ["0", "", "Espèces", null],
    ["", "5 000", "Crédit (dette)", null],
    ["-500", "", "Espèces", "Remise (Ar) : au moins 0"],
    ["99 999", "", "Espèces", "Remise (Ar) : au plus 10\u202f500"],
    ["0", "abc", "Espèces", "Montant reçu (Ar) : nombre illisible (ex. 5 000 ou 12,5)"],
    ["0", "4000abc", "Crédit (dette)", "Acompte reçu (Ar) : nombre illisible (ex. 5 000 ou 12,5)"],
    ["0", "-1", "Espèces", "Montant reçu (Ar) : au moins 0"],
    ["1.000", "10.000 Ar", "Espèces", null],
    ["0", "1.000,505", "Espèces", "Montant reçu (Ar) : au plus 2 décimales"],
  ])("discount %j, received %j, %s", (discountInput, receivedInput, paymentMethod, refusal) => {
    expect(paymentFieldsRefusal({ discountInput, receivedInput, paymentMethod }, 10500)).toBe(refusal);
  });
});

describe("receivedAfterMethodChange", () => {
  it.each([
    ["Crédit (dette)", "", "0"],
    ["Crédit (dette)", "2000", "0"],
    ["Carte", "0", ""],
    ["Carte", "2000", "2000"],
    ["Espèces", "", ""],
  ])("%s with %j gives %j", (method, before, after) => {
    expect(receivedAfterMethodChange(method, before)).toBe(after);
  });
});

describe("receipt kind", () => {
  it.each([
    [{ invoice_pdf_mode: "Thermique", thermal_paper_width: "58" }, "Thermique58"],
    [{ invoice_pdf_mode: "Thermique", thermal_paper_width: "" }, "Thermique80"],
    [{ invoice_pdf_mode: "" }, "A4"],
    [{}, "A4"],
    [{ invoice_pdf_mode: "Thermique58" }, "Thermique58"],
    [{ invoice_pdf_mode: "A4", thermal_paper_width: "58" }, "A4"],
  ])("settings %j start on %s", (settings, mode) => {
    expect(initialPdfMode(settings)).toBe(mode);
  });

  it.each([
    ["Thermique58", true, 58],
    ["Thermique80", true, 80],
    ["Thermique", true, 80],
    ["Thermique0", true, 80],
    ["Thermiquexx", true, 80],
    ["A4", false, 80],
  ])("%s: thermal %s, width %d", (mode, thermal, width) => {
    expect(isThermalMode(mode)).toBe(thermal);
    expect(ticketWidth(mode)).toBe(width);
  });
});
