// The pages of the sidebar and which role may open which.
import {
  BadgeDollarSign,
  CalendarDays,
  ChartColumn,
  ClipboardList,
  LayoutDashboard,
  Pill,
  Settings,
  ShoppingCart,
  Truck,
  Users,
  WalletCards,
  type LucideIcon,
} from "lucide-react";

export type PageKey =
  | "dashboard"
  | "settings"
  | "partners"
  | "products"
  | "purchases"
  | "sales"
  | "accounting"
  | "inventory"
  | "duty"
  | "reports"
  | "staff";

export type NavItem = readonly [key: PageKey, label: string, icon: LucideIcon];

const items: NavItem[] = [
  ["dashboard", "Tableau de bord", LayoutDashboard],
  ["settings", "Configuration", Settings],
  ["partners", "Clients & fournisseurs", Users],
  ["products", "Médicaments", Pill],
  ["purchases", "Approvisionnement", Truck],
  ["sales", "Vente flash", ShoppingCart],
  ["accounting", "Dette & comptabilité", WalletCards],
  ["inventory", "Inventaires & lots", ClipboardList],
  ["duty", "Pharmacie de garde", CalendarDays],
  ["reports", "Rapport & PDF", ChartColumn],
  ["staff", "Personnel & paie", BadgeDollarSign],
];

export const navItems: readonly NavItem[] = Object.freeze(items);

export const rolePages: Readonly<Record<string, readonly PageKey[]>> = Object.freeze({
  manager: Object.freeze(navItems.map(([key]) => key)),
  stock: Object.freeze<PageKey[]>(["dashboard", "settings", "partners", "products", "purchases", "inventory", "reports"]),
  seller: Object.freeze<PageKey[]>(["dashboard", "settings", "partners", "sales", "accounting", "duty", "reports"]),
});

export function pagesOfRole(role: string | undefined): readonly PageKey[] {
  if (role === undefined || !Object.hasOwn(rolePages, role)) return [];
  return rolePages[role];
}

export function navItemsOfRole(role: string | undefined): NavItem[] {
  const allowed = pagesOfRole(role);
  return navItems.filter(([key]) => allowed.includes(key));
}

// The role guard: a page the role may not open gives way to the dashboard.
export function guardPageKey(role: string | undefined, key: string): PageKey {
  return pagesOfRole(role).find((allowed) => allowed === key) ?? "dashboard";
}
