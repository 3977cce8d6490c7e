// The page component of each key. Each page is its own chunk, loaded on its
// first visit, so that the start-up script holds only what the login needs.
import { lazy, type ComponentType } from "react";
import type { PageKey } from "./navigation";
import type { PageProps } from "./pageContract";

function page<Name extends string>(
  load: () => Promise<Record<Name, ComponentType<PageProps>>>,
  name: Name,
): ComponentType<PageProps> {
  return lazy(async (): Promise<{ default: ComponentType<PageProps> }> => ({ default: (await load())[name] }));
}

export const pageComponents: Readonly<Record<PageKey, ComponentType<PageProps>>> = Object.freeze({
  dashboard: page(() => import("../documents/DashboardPage"), "DashboardPage"),
  settings: page(() => import("../settings/SettingsPage"), "SettingsPage"),
  partners: page(() => import("../sales/PartnersPage"), "PartnersPage"),
  products: page(() => import("../catalogue/ProductsPage"), "ProductsPage"),
  purchases: page(() => import("../sales/PurchasesPage"), "PurchasesPage"),
  sales: page(() => import("../sales/SalesPage"), "SalesPage"),
  accounting: page(() => import("../stock/AccountingPage"), "AccountingPage"),
  inventory: page(() => import("../stock/InventoryPage"), "InventoryPage"),
  duty: page(() => import("../settings/DutyPage"), "DutyPage"),
  reports: page(() => import("../documents/ReportsPage"), "ReportsPage"),
  staff: page(() => import("../payroll/StaffPage"), "StaffPage"),
});
