// What each role sees of the period reports: its cards and its documents.

import { Banknote, CalendarClock, ChartColumn, Package, Receipt, TrendingUp, TriangleAlert, type LucideIcon } from "lucide-react";
import { formatMoney, formatNumber } from "../db/format";
import type { IndicatorCard } from "./indicatorCard";
import type { PeriodReport, StockSummary } from "./reportFigures";

export type ReportRole = "manager" | "stock" | "seller";

export function reportRole(role: string | undefined): ReportRole {
  if (role === "stock" || role === "seller") return role;
  return "manager";
}

export function stockCards(stock: StockSummary): IndicatorCard[] {
  return [
    { label: "Références actives", value: formatNumber(stock.products), sub: "Médicaments suivis", icon: Package, colour: "blue" },
    { label: "Valeur du stock", value: formatMoney(stock.stock_value), sub: "Au coût d’achat", icon: Banknote, colour: "green" },
    { label: "Stocks faibles", value: formatNumber(stock.low_count), sub: "Au seuil minimum", icon: TriangleAlert, colour: "orange" },
    {
      label: "Péremptions proches",
      value: formatNumber(stock.expiry_count),
      sub: "Dans les 90 jours",
      icon: CalendarClock,
      colour: "purple",
    },
  ];
}

export function periodCards(role: ReportRole, report: PeriodReport): IndicatorCard[] {
  const cards: IndicatorCard[] = [
    {
      label: "Chiffre d'affaires",
      value: formatMoney(report.revenue),
      sub: `${report.sales.length} vente(s)`,
      icon: TrendingUp,
      colour: "blue",
    },
    {
      label: "Marge brute estimée",
      value: formatMoney(report.revenue - report.cost),
      sub: "Ventes moins coût d'achat",
      icon: Banknote,
      colour: "green",
    },
  ];
  if (role !== "manager") return cards;
  return [
    ...cards,
    {
      label: "Dépenses",
      value: formatMoney(report.expense),
      sub: `${report.expenses.length} opération(s)`,
      icon: Receipt,
      colour: "orange",
    },
    {
      label: "Résultat estimé",
      value: formatMoney(report.profit),
      sub: "Après coût et dépenses",
      icon: ChartColumn,
      colour: report.profit >= 0 ? "purple" : "red",
    },
  ];
}

export type ReportDocumentKey = "journal" | "accounting" | "stock" | "bestSellers";

export interface ReportDocumentButton {
  key: ReportDocumentKey;
  title: string;
  description: string;
  icon: LucideIcon;
}

const documentButtons: readonly (ReportDocumentButton & { managerOnly: boolean })[] = [
  { key: "journal", title: "Journal des ventes", description: "Détail des encaissements de la période", icon: Receipt, managerOnly: false },
  { key: "accounting", title: "Situation comptable", description: "Chiffre d'affaires, charges et résultat", icon: ChartColumn, managerOnly: true },
  { key: "stock", title: "État complet du stock", description: "Quantités, lots, valeurs et péremptions", icon: Package, managerOnly: true },
  { key: "bestSellers", title: "Produits les plus vendus", description: "Classement par chiffre d'affaires", icon: TrendingUp, managerOnly: false },
];

// The period view's documents; the stock keeper has a view of its own.
export function periodDocuments(role: ReportRole): ReportDocumentButton[] {
  return documentButtons
    .filter((button) => role === "manager" || !button.managerOnly)
    .map(({ key, title, description, icon }) => ({ key, title, description, icon }));
}

export const stockOnlyDocument: ReportDocumentButton = {
  key: "stock",
  title: "État complet du stock",
  description: "Quantités, valeurs, lots, seuils et péremptions",
  icon: Package,
};

export const shownBestSellers = 8;
