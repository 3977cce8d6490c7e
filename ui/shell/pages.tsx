// The page component of each key. Pages of later subsystems are not here
// yet: their entry shows which page it is, and nothing made up.
import type { ComponentType } from "react";
import { DashboardPage } from "../documents/DashboardPage";
import { ReportsPage } from "../documents/ReportsPage";
import { StaffPage } from "../payroll/StaffPage";
import { DutyPage } from "../settings/DutyPage";
import { SettingsPage } from "../settings/SettingsPage";
import { PartnersPage } from "../sales/PartnersPage";
import { PurchasesPage } from "../sales/PurchasesPage";
import { AccountingPage } from "../stock/AccountingPage";
import { InventoryPage } from "../stock/InventoryPage";
import { ProductsPage } from "../catalogue/ProductsPage";
import { SalesPage } from "../sales/SalesPage";
import { EmptyState } from "./controls/EmptyState";
import { pageLabel, type PageKey } from "./navigation";
import type { PageProps } from "./pageContract";

function pendingPage(key: PageKey): ComponentType<PageProps> {
  const label = pageLabel(key);
  function PendingPage() {
    return (
      <div className="panel">
        <EmptyState text={`La page « ${label} » n’est pas encore disponible dans cette version.`} />
      </div>
    );
  }
  PendingPage.displayName = `PendingPage(${key})`;
  return PendingPage;
}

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
