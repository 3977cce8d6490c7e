// What the period reports hand to the table document: title, columns, rows
// of cell texts and the optional foot row.

import { formatDate, formatMoney, formatNumber } from "../db/format";
import { readStoredNumber, type FieldValue } from "../db/numbers";
import { margin, type PeriodReport } from "./reportFigures";

export interface TableDocument {
  title: string;
  columns: string[];
  rows: string[][];
  footRow: string[] | null;
}

function periodTitle(lead: string, start: string, end: string): string {
  return `${lead} ${formatDate(start)} - ${formatDate(end)}`;
}

function text(value: FieldValue): string {
  return value === null || value === undefined ? "" : String(value);
}

export function salesJournal(report: PeriodReport, start: string, end: string): TableDocument {
  const paid = report.sales.reduce((sum, sale) => sum + readStoredNumber(sale.paid), 0);
  return {
    title: periodTitle("RAPPORT DES VENTES", start, end),
    columns: ["Date", "Référence", "Client", "Statut", "Payé", "Total"],
    rows: report.sales.map((sale) => [
      formatDate(sale.date),
      text(sale.reference),
      sale.customer ? String(sale.customer) : "Comptoir",
      text(sale.status),
      formatMoney(sale.paid),
      formatMoney(sale.total),
    ]),
    footRow: ["TOTAL", "", "", "", formatMoney(paid), formatMoney(report.revenue)],
  };
}

export function accountingSummary(report: PeriodReport, start: string, end: string): TableDocument {
  return {
    title: periodTitle("SITUATION COMPTABLE", start, end),
    columns: ["Indicateur", "Montant"],
    rows: [
      ["Chiffre d’affaires", formatMoney(report.revenue)],
      ["Coût des médicaments vendus", formatMoney(report.cost)],
      ["Dépenses", formatMoney(report.expense)],
      ["Résultat estimé", formatMoney(report.profit)],
    ],
    footRow: null,
  };
}

export function bestSellersTable(report: PeriodReport): TableDocument {
  return {
    title: "PRODUITS LES PLUS VENDUS",
    columns: ["Médicament", "Quantité en unités détail", "Chiffre d’affaires", "Marge estimée"],
    rows: report.items.map((item) => [
      item.product_name,
      formatNumber(item.base_quantity),
      formatMoney(item.revenue),
      formatMoney(margin(item)),
    ]),
    footRow: null,
  };
}
