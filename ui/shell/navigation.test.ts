import { describe, expect, it } from "vitest";
import { guardPageKey, navItems, navItemsOfRole, rolePages } from "./navigation";

describe("the navigation of each role", () => {
  it.each([
    [
      "manager",
      [
        "Tableau de bord",
        "Configuration",
        "Clients & fournisseurs",
        "Médicaments",
        "Approvisionnement",
        "Vente flash",
        "Dette & comptabilité",
        "Inventaires & lots",
        "Pharmacie de garde",
        "Rapport & PDF",
        "Personnel & paie",
      ],
    ],
    [
      "stock",
      [
        "Tableau de bord",
        "Configuration",
        "Clients & fournisseurs",
        "Médicaments",
        "Approvisionnement",
        "Inventaires & lots",
        "Rapport & PDF",
      ],
    ],
    [
      "seller",
      [
        "Tableau de bord",
        "Configuration",
        "Clients & fournisseurs",
        "Vente flash",
        "Dette & comptabilité",
        "Pharmacie de garde",
        "Rapport & PDF",
      ],
    ],
    ["auditor", []],
    ["toString", []],
  ])("%s sees its entries in sidebar order", (role, labels) => {
    expect(navItemsOfRole(role).map(([, label]) => label)).toEqual(labels);
  });

  it("derives the manager's list from the table and cannot be changed", () => {
    expect(rolePages.manager).toEqual(navItems.map(([key]) => key));
    expect(Object.isFrozen(rolePages)).toBe(true);
    expect(Object.isFrozen(rolePages.stock)).toBe(true);
    expect(Object.isFrozen(navItems)).toBe(true);
  });
});

describe("the role guard", () => {
  it.each([
    ["manager", "staff", "staff"],
    ["manager", "sales", "sales"],
    ["stock", "products", "products"],
    ["stock", "sales", "dashboard"],
    ["stock", "staff", "dashboard"],
    ["stock", "duty", "dashboard"],
    ["seller", "accounting", "accounting"],
    ["seller", "inventory", "dashboard"],
    ["seller", "products", "dashboard"],
    ["seller", "settings", "settings"],
    ["manager", "nowhere", "dashboard"],
    ["auditor", "settings", "dashboard"],
  ])("%s asking for %s gets %s", (role, asked, shown) => {
    expect(guardPageKey(role, asked)).toBe(shown);
  });
});
