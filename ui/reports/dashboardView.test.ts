// The dashboard's choices per role and the texts of its lines.
import { describe, expect, it } from "vitest";
import type { DashboardIndicators } from "./dashboardFigures";
import {
  batchText,
  customerName,
  dashboardCards,
  dashboardRole,
  dashboardSubtitle,
  movementLine,
  movementQuantity,
  statusBadgeClass,
  thresholdText,
} from "./dashboardView";

const k: DashboardIndicators = {
  products: 1234,
  low_count: 20,
  expiry_count: 3,
  stock_value: 1234.5,
  today_sale_count: 2,
  today_sales: 0,
  credits: 9000,
  month_sales: 0,
};

describe("the dashboard's view", () => {
  it.each([
    [undefined, "manager"],
    ["manager", "manager"],
    ["autre", "manager"],
    ["stock", "stock"],
    ["seller", "seller"],
  ])("role %j gets the %s view", (role, view) => {
    expect(dashboardRole(role)).toBe(view);
  });

  it.each([
    ["manager", { pharmacy_name: "Soa" }, "Vue générale de Soa"],
    ["stock", { pharmacy_name: "" }, "Suivi des stocks de votre pharmacie"],
    ["seller", undefined, "Suivi des ventes de votre pharmacie"],
  ])("subtitle of %s", (role, settings, subtitle) => {
    expect(dashboardSubtitle(dashboardRole(role), settings)).toBe(subtitle);
  });

  it("writes the manager's reference count plainly and the stock keeper's grouped", () => {
    expect(dashboardCards("manager", k, 0)[1]).toMatchObject({ value: "1.234,50 Ar", sub: "1234 références" });
    expect(dashboardCards("stock", k, 0)[0]).toMatchObject({ value: "1.234" });
    expect(dashboardCards("stock", k, 0)[2]).toMatchObject({ label: "Stocks faibles", value: "20" });
    expect(dashboardCards("seller", k, 7)[3]).toMatchObject({ label: "Dernières ventes", value: "7" });
  });

  it.each([
    [10, "+10"],
    [2.5, "+2,50"],
    [0, "0"],
    [-3, "-3"],
    [null, "0"],
  ])("movement quantity %j reads %s", (quantity, text) => {
    expect(movementQuantity(quantity)).toBe(text);
  });

  it("fills the gaps of a line", () => {
    expect(thresholdText(20, "Comprimé")).toBe("20 Comprimé min.");
    expect(thresholdText(20, null)).toBe("20  min.");
    expect(thresholdText(20, "")).toBe("20  min.");
    expect(batchText("")).toBe("Lot —");
    expect(batchText("LOT-1")).toBe("Lot LOT-1");
    expect(customerName(null)).toBe("Client comptoir");
    expect(customerName("")).toBe("Client comptoir");
    expect(movementLine("", "Ajustement", "06/06/2025")).toBe("Ajustement · 06/06/2025");
    expect(statusBadgeClass("Crédit")).toBe("badge danger");
    expect(statusBadgeClass("Partielle")).toBe("badge success");
  });
});
