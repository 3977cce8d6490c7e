// Customers and suppliers: search, the card's texts and the one statement of
// a save or a delete.
import { formatMoney } from "../db/format";
import { roundMoney } from "../db/money";
import { readRequiredText } from "../shell/controls/textRules";
import type { PartnerRow } from "./products";

export type PartnerTable = "customers" | "suppliers";

export interface PartnerForm {
  name: string;
  phone: string;
  address: string;
  nif: string;
  stat: string;
}

export const emptyPartnerForm: PartnerForm = { name: "", phone: "", address: "", nif: "", stat: "" };

function textOf(value: string | number | null | undefined): string {
  return value === null || value === undefined ? "" : String(value);
}

export function partnerFormOf(row: PartnerRow): PartnerForm {
  return {
    name: textOf(row.name),
    phone: textOf(row.phone),
    address: textOf(row.address),
    nif: textOf(row.nif),
    stat: textOf(row.stat),
  };
}

export function matchesPartner(row: PartnerRow, searchText: string): boolean {
  const needle = searchText.toLowerCase();
  return [row.name, row.phone, row.address].some((value) => textOf(value).toLowerCase().includes(needle));
}

export function partnerInitials(name: string): string {
  return name.slice(0, 2).toUpperCase();
}

// Shown only when the supplier has either number.
export function taxNumbersLine(row: PartnerRow): string | null {
  const nif = textOf(row.nif);
  const stat = textOf(row.stat);
  if (nif === "" && stat === "") return null;
  return `NIF ${nif || "—"} · STAT ${stat || "—"}`;
}

export function partnerNoun(table: PartnerTable): string {
  return table === "customers" ? "client" : "fournisseur";
}

export interface PartnerStatement {
  sql: string;
  params: unknown[];
  minRowsAffected?: number;
}

export const partnerNameLabel = "Nom complet / Raison sociale";

// A name of spaces alone would be stored empty.
export function partnerSaveRefusal(form: PartnerForm): string | null {
  const name = readRequiredText(partnerNameLabel, form.name);
  return name.ok ? null : name.message;
}

export function partnerSaveStatement(table: PartnerTable, form: PartnerForm, editedId: number | null): PartnerStatement {
  const name = form.name.trim();
  const phone = form.phone.trim();
  const address = form.address.trim();
  if (table === "customers") {
    if (editedId === null) {
      return { sql: "INSERT INTO customers(name,phone,address) VALUES ($1,$2,$3)", params: [name, phone, address] };
    }
    return { sql: "UPDATE customers SET name=$1,phone=$2,address=$3 WHERE id=$4", params: [name, phone, address, editedId] };
  }
  const nif = form.nif.trim();
  const stat = form.stat.trim();
  if (editedId === null) {
    return {
      sql: "INSERT INTO suppliers(name,phone,address,nif,stat) VALUES ($1,$2,$3,$4,$5)",
      params: [name, phone, address, nif, stat],
    };
  }
  return {
    sql: "UPDATE suppliers SET name=$1,phone=$2,address=$3,nif=$4,stat=$5 WHERE id=$6",
    params: [name, phone, address, nif, stat, editedId],
  };
}

// A customer named by a manual debt, paid or not, or by a sale not fully
// paid, stays: the statement then deletes nothing and fails. The debts' key
// refuses the first on a new database, but not on one whose debts table is
// older than its key; nothing but this refuses the second.
const customerOwes =
  " AND NOT EXISTS (SELECT 1 FROM customer_debts WHERE customer_id=$1)" +
  " AND NOT EXISTS (SELECT 1 FROM sales WHERE customer_id=$1 AND ROUND(total * 100) > ROUND(paid * 100))";

// What a customer still owes: sales not fully paid and manual debts open.
export const customerOwedSql =
  "SELECT COALESCE((SELECT SUM(total-paid) FROM sales WHERE customer_id=$1 AND ROUND(total * 100) > ROUND(paid * 100)),0)" +
  " + COALESCE((SELECT SUM(amount-paid) FROM customer_debts WHERE customer_id=$1 AND ROUND(amount * 100) > ROUND(paid * 100)),0) AS owed";

// Why a customer who owes cannot be deleted; none when nothing is owed.
export function owedRefusal(name: string, owed: number): string | null {
  if (roundMoney(owed) <= 0) return null;
  return (
    `${name} doit encore ${formatMoney(roundMoney(owed))} (vente à crédit ou dette non soldée) : ` +
    "sa fiche ne peut pas être supprimée tant que ce montant n’est pas réglé."
  );
}

// The table name comes from the two fixed tab values only, never from input.
export function partnerDeleteStatement(table: PartnerTable, id: number): PartnerStatement {
  if (table === "customers") return { sql: `DELETE FROM customers WHERE id=$1${customerOwes}`, params: [id], minRowsAffected: 1 };
  return { sql: "DELETE FROM suppliers WHERE id=$1", params: [id] };
}
