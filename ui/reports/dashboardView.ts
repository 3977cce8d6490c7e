// What each role sees of the dashboard, and the texts of its lines.

import { Banknote, CalendarClock, Package, Receipt, TrendingUp, TriangleAlert, WalletCards } from "lucide-react";
import { formatMoney, formatNumber } from "../db/format";
import type { FieldValue } from "../db/numbers";
import type { Settings } from "../shell/pageContract";
import type { DashboardIndicators } from "./dashboardFigures";
import type { IndicatorCard } from "./indicatorCard";

export type DashboardRole = "manager" | "stock" | "seller";

// Any role the page does not know gets the manager's view.
export function dashboardRole(role: string | undefined): DashboardRole {
  if (role === "stock" || role === "seller") return role;
  return "manager";
}

const subtitleLead: Readonly<Record<DashboardRole, string>> = {
  manager: "Vue générale",
  stock: "Suivi des stocks",
  seller: "Suivi des ventes",
};

export function dashboardSubtitle(role: DashboardRole, settings: Settings | undefined): string {
  const name = settings?.pharmacy_name;
  return `${subtitleLead[role]} de ${name ? name : "votre pharmacie"}`;
}

export interface DashboardPanels {
  sales: boolean;
  stockAlerts: boolean;
  expiries: boolean;
  movements: boolean;
  newSale: boolean;
}

export function dashboardPanels(role: DashboardRole): DashboardPanels {
  return {
    sales: role !== "stock",
    stockAlerts: role !== "seller",
    expiries: role !== "seller",
    movements: role !== "seller",
    newSale: role !== "stock",
  };
}

export function dashboardCards(role: DashboardRole, k: DashboardIndicators, recentSales: number): IndicatorCard[] {
  const todaySales: IndicatorCard = {
    label: "Ventes du jour",
    value: formatMoney(k.today_sales),
    sub: "Ce jour",
    icon: Banknote,
    colour: "blue",
  };
  const credits: IndicatorCard = {
    label: "Crédits clients",
    value: formatMoney(k.credits),
    sub: "Reste à recouvrer",
    icon: WalletCards,
    colour: "orange",
  };
  const monthSales: IndicatorCard = {
    label: "Ventes du mois",
    value: formatMoney(k.month_sales),
    sub: "Mois en cours",
    icon: TrendingUp,
    colour: "purple",
  };
  if (role === "stock") {
    return [
      { label: "Références actives", value: formatNumber(k.products), sub: "Médicaments suivis", icon: Package, colour: "blue" },
      { label: "Valeur du stock", value: formatMoney(k.stock_value), sub: "Au coût d’achat", icon: Banknote, colour: "green" },
      { label: "Stocks faibles", value: formatNumber(k.low_count), sub: "À réapprovisionner", icon: TriangleAlert, colour: "orange" },
      {
        label: "Péremptions proches",
        value: formatNumber(k.expiry_count),
        sub: "Dans les 90 jours",
        icon: CalendarClock,
        colour: "purple",
      },
    ];
  }
  if (role === "seller") {
    return [
      { ...todaySales, sub: `${formatNumber(k.today_sale_count)} opération(s)` },
      { ...monthSales, colour: "green" },
      credits,
      {
        label: "Dernières ventes",
        value: formatNumber(recentSales),
        sub: "Opérations récentes",
        icon: Receipt,
        colour: "purple",
      },
    ];
  }
  return [
    todaySales,
    // The count is written plainly here, unlike the stock keeper's card.
    { label: "Valeur du stock", value: formatMoney(k.stock_value), sub: `${k.products} références`, icon: Package, colour: "green" },
    credits,
    monthSales,
  ];
}

export function customerName(customer: FieldValue): string {
  return customer ? String(customer) : "Client comptoir";
}

export function statusBadgeClass(status: FieldValue): string {
  return status === "Crédit" ? "badge danger" : "badge success";
}

// "20 Comprimé min."; a missing unit leaves nothing between.
export function thresholdText(minStock: FieldValue, saleUnit: FieldValue): string {
  return `${formatNumber(minStock)} ${saleUnit ?? ""} min.`;
}

export function batchText(batch: FieldValue): string {
  return batch ? `Lot ${batch}` : "Lot —";
}

export function movementLine(reason: FieldValue, type: FieldValue, date: string): string {
  return `${reason ? reason : String(type ?? "")} · ${date}`;
}

export function isIncoming(quantity: FieldValue): boolean {
  return Number(quantity ?? 0) >= 0;
}

// A sign only for a gain; a loss carries its own minus, 0 none.
export function movementQuantity(quantity: FieldValue): string {
  return `${Number(quantity ?? 0) > 0 ? "+" : ""}${formatNumber(quantity)}`;
}
