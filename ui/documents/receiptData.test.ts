import { describe, expect, it } from "vitest";
import { customerName, invoiceRow, paymentMethod, ticketAmountLines, ticketQuantityText } from "./receiptData";

describe("receipt texts", () => {
  it.each([
    [null, "Client comptoir"],
    [undefined, "Client comptoir"],
    [{}, "Client comptoir"],
    [{ name: "" }, "Client comptoir"],
    [{ name: "Rasoa" }, "Rasoa"],
  ])("customer %j reads %s", (customer, name) => {
    expect(customerName(customer)).toBe(name);
  });

  it("writes an empty payment method as a dash", () => {
    expect(paymentMethod({ payment_method: "" })).toBe("—");
    expect(paymentMethod({ payment_method: "Mobile Money" })).toBe("Mobile Money");
  });

  it.each([
    [{ product_name: "Sirop", quantity: 2, sale_unit: "Flacon", unit_price: 4500, total: 9000 }, ["Sirop", "4.500 Ar", "2 Flacon", "9.000 Ar"], "2 Flacon x 4.500 Ar"],
    [{ product_name: "Gaze", quantity: 0.5, sale_unit: "", unit_price: 1000.5, total: 500.25 }, ["Gaze", "1.000,50 Ar", "0,50", "500,25 Ar"], "0,50  x 1.000,50 Ar"],
    [{ product_name: "Gants", quantity: 1.25, sale_unit: null, unit_price: 100, total: 125 }, ["Gants", "100 Ar", "1,25", "125 Ar"], "1,25  x 100 Ar"],
    // Quantities read like amounts: "1.500" is fifteen hundred, never one and a half.
    [{ product_name: "Eau", quantity: 1500, sale_unit: "Litre", unit_price: 2, total: 3000 }, ["Eau", "2 Ar", "1.500 Litre", "3.000 Ar"], "1.500 Litre x 2 Ar"],
  ])("line %j", (line, invoiceCells, ticketText) => {
    expect(invoiceRow(line)).toEqual(invoiceCells);
    expect(ticketQuantityText(line)).toBe(ticketText);
  });

  it.each<[string, object, [string, string, boolean][]]>([
    [
      "paid in full without discount",
      { subtotal: 5000, discount: 0, total: 5000, paid: 5000 },
      [["Sous-total", "5.000 Ar", false], ["TOTAL", "5.000 Ar", true], ["Payé", "5.000 Ar", false]],
    ],
    [
      "a discount and a remainder",
      { subtotal: 5000, discount: 500, total: 4500, paid: 4000 },
      [["Sous-total", "5.000 Ar", false], ["Remise", "-500 Ar", false], ["TOTAL", "4.500 Ar", true], ["Payé", "4.000 Ar", false], ["RESTE", "500 Ar", true]],
    ],
    [
      "no subtotal shows the total",
      { total: 3000, paid: 3000 },
      [["Sous-total", "3.000 Ar", false], ["TOTAL", "3.000 Ar", true], ["Payé", "3.000 Ar", false]],
    ],
    [
      "amounts stored as texts compare as numbers",
      { subtotal: "900", total: "900", paid: "1000" },
      [["Sous-total", "900 Ar", false], ["TOTAL", "900 Ar", true], ["Payé", "1.000 Ar", false]],
    ],
  ])("ticket amounts: %s", (_case, sale, lines) => {
    expect(ticketAmountLines(sale).map(({ label, amount, bold }) => [label, amount, bold])).toEqual(lines);
  });
});
