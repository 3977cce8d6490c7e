// The three roles, their labels and the account each receives when it has none.

export type Role = "manager" | "stock" | "seller";

export const roleLabels: Readonly<Record<Role, string>> = Object.freeze({
  manager: "Gérant",
  stock: "Gestionnaire de stock",
  seller: "Vendeur",
});

export interface DefaultAccount {
  readonly role: Role;
  readonly fullName: string;
  readonly username: string;
}

// No password here: the first password of each role is typed at first start.
export const defaultAccounts: readonly DefaultAccount[] = Object.freeze([
  Object.freeze({ role: "manager", fullName: "Gérant", username: "gerant" }),
  Object.freeze({ role: "stock", fullName: "Gestionnaire de stock", username: "stock" }),
  Object.freeze({ role: "seller", fullName: "Vendeur", username: "vendeur" }),
]);

export function isRole(value: string): value is Role {
  return Object.hasOwn(roleLabels, value);
}

// A role outside the three (possible only from a hand-edited backup) shows as itself.
export function roleLabelOf(role: string): string {
  return isRole(role) ? roleLabels[role] : role;
}
