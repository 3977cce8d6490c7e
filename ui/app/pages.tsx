// The page component of each key.
import type { ComponentType } from "react";
import { DashboardPage } from "../reports/DashboardPage";
import { ReportsPage } from "../reports/ReportsPage";
import { DutyPage } from "../settings/DutyPage";
import { SettingsPage } from "../settings/SettingsPage";
import { StaffPage } from "../payroll/StaffPage";
import { PartnersPage } from "../sales/PartnersPage";
import { PurchasesPage } from "../sales/PurchasesPage";
import { SalesPage } from "../sales/SalesPage";
import { AccountingPage } from "../stock/AccountingPage";
import { InventoryPage } from "../stock/InventoryPage";
import { ProductsPage } from "../catalogue/ProductsPage";
import type { PageKey } from "../shell/navigation";
import type { PageProps } from "../shell/pageContract";

export const pageComponents: Readonly<Record<PageKey, ComponentType<PageProps>>> = Object.freeze({
  dashboard: DashboardPage,
  settings: SettingsPage,
  partners: PartnersPage,
  products: ProductsPage,
  purchases: PurchasesPage,
  sales: SalesPage,
  accounting: AccountingPage,
  inventory: InventoryPage,
  duty: DutyPage,
  reports: ReportsPage,
  staff: StaffPage,
});
