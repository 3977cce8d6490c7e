// What one import row says about a medicine: each field from the first of
// its accepted headers that holds a value, numbers read the French way.

import { parseNumber } from "../db/errors";
import { levelPrices } from "../db/units";
import { parseImportDate } from "./importFormat";
import type { ImportRow, ImportValue } from "./importRow";
import { localIsoDate } from "../db/format";

export interface ImportedMedicine {
  code: string;
  name: string;
  generic_name: string;
  category: string;
  form: string;
  dosage: string;
  unit: string;
  purchase_unit: string;
  sub_unit: string;
  sale_unit: string;
  sub_per_purchase: number;
  detail_per_sub: number;
  barcode: string;
  purchase_price: number;
  sale_price: number;
  sale_price_sub: number;
  sale_price_purchase: number;
  stock: number;
  min_stock: number;
  batch_number: string;
  expiry_date: string;
  prescription_required: number;
  // The category's name for the `categories` table, trimmed; null when the
  // row names none.
  categoryName: string | null;
}

const smallestFactor = 0.000001;
const prescriptionWords = new Set(["oui", "yes", "1", "true", "obligatoire"]);

// An empty cell, a number 0 and false say nothing; a text "0" does.
function holdsValue(value: ImportValue | undefined): value is ImportValue {
  return value !== undefined && value !== "" && value !== 0 && value !== false;
}


function asText(value: ImportValue): string {
  return value instanceof Date ? localIsoDate(value) : String(value);
}

function firstValue(row: ImportRow, names: readonly string[]): ImportValue | undefined {
  for (const name of names) {
    const value = row.get(name);
    if (holdsValue(value)) return value;
  }
  return undefined;
}

function text(row: ImportRow, names: readonly string[], fallback: string): string {
  const value = firstValue(row, names);
  return value === undefined ? fallback : asText(value);
}

function number(row: ImportRow, names: readonly string[]): number {
  const value = firstValue(row, names);
  return value === undefined ? 0 : parseNumber(asText(value));
}

function factor(row: ImportRow, names: readonly string[]): number {
  const value = firstValue(row, names);
  return value === undefined ? 1 : Math.max(parseNumber(asText(value)), smallestFactor);
}

// Present unless absent or the empty text: a 0 given here is kept.
function given(row: ImportRow, name: string): boolean {
  const value = row.get(name);
  return value !== undefined && value !== "";
}

// The code and name that decide whether a row is taken; empty when missing.
export function rowIdentity(normalized: ImportRow): { code: string; name: string } {
  return {
    code: text(normalized, ["code", "code_produit", "reference"], "").trim(),
    name: text(normalized, ["nom", "medicament", "designation"], "").trim(),
  };
}

// The medicine of an accepted row, whose headers are already normalised.
export function importedMedicine(normalized: ImportRow): ImportedMedicine {
  const { code, name } = rowIdentity(normalized);
  const sub_per_purchase = factor(normalized, ["sous_conditionnements_par_achat", "nombre_sous_conditionnements"]);
  const detail_per_sub = factor(normalized, ["details_par_sous_conditionnement", "nombre_unites_detail"]);

  const packs = normalized.get("stock_conditionnements");
  const stock = given(normalized, "stock_conditionnements")
    ? parseNumber(asText(packs ?? "")) * sub_per_purchase * detail_per_sub
    : number(normalized, ["stock_detail", "stock", "quantite"]);

  const sale_price = number(normalized, ["prix_detail", "prix_vente", "vente"]);
  const subGiven = given(normalized, "prix_sous_conditionnement");
  const purchaseGiven = given(normalized, "prix_conditionnement") || given(normalized, "prix_vente_boite");
  const prices = levelPrices({
    sale_price,
    detail_per_sub,
    sub_per_purchase,
    sale_price_sub: subGiven ? parseNumber(asText(normalized.get("prix_sous_conditionnement") ?? "")) : "",
    sale_price_purchase: purchaseGiven ? number(normalized, ["prix_conditionnement", "prix_vente_boite"]) : "",
  });

  const sale_unit = text(normalized, ["unite_detail", "unite_vente"], "Unité");
  const category = firstValue(normalized, ["categorie"]);
  const prescription = text(normalized, ["ordonnance_obligatoire", "sur_ordonnance"], "").trim().toLowerCase();

  return {
    code,
    name,
    generic_name: text(normalized, ["nom_generique", "dci"], ""),
    category: category === undefined ? "" : asText(category),
    form: text(normalized, ["forme"], ""),
    dosage: text(normalized, ["dosage"], ""),
    unit: sale_unit,
    purchase_unit: text(normalized, ["conditionnement_achat", "unite_achat", "unite"], "Boîte"),
    sub_unit: text(normalized, ["sous_conditionnement"], ""),
    sale_unit,
    sub_per_purchase,
    detail_per_sub,
    barcode: text(normalized, ["code_barres", "barcode"], ""),
    purchase_price: number(normalized, ["prix_achat", "achat"]),
    sale_price: prices.detail,
    sale_price_sub: prices.sub,
    sale_price_purchase: prices.purchase,
    stock,
    min_stock: number(normalized, ["stock_minimum", "seuil"]),
    batch_number: text(normalized, ["lot", "numero_de_lot"], ""),
    expiry_date: parseImportDate(firstValue(normalized, ["date_peremption", "peremption"])),
    prescription_required: prescriptionWords.has(prescription) ? 1 : 0,
    categoryName: category === undefined || asText(category).trim() === "" ? null : asText(category).trim(),
  };
}
