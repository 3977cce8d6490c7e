// The medicine's columns as the files a pharmacy imports name them, for the
// medicine import and the stock sheet alike: for each, the headers accepted
// (normalised, first to last), the words that name it to the person, and for
// a number whether it is an amount or a quantity.

import type { ImportedNumberKind } from "./numbers";

export interface ImportedField {
  readonly names: readonly string[];
  readonly label: string;
  readonly number?: ImportedNumberKind;
}

export const importedFields = {
  code: { names: ["code", "code_produit", "reference"], label: "Code" },
  name: { names: ["nom", "medicament", "designation"], label: "Nom" },
  generic_name: { names: ["nom_generique", "dci"], label: "Nom générique" },
  category: { names: ["categorie"], label: "Catégorie" },
  form: { names: ["forme"], label: "Forme" },
  dosage: { names: ["dosage"], label: "Dosage" },
  barcode: { names: ["code_barres", "barcode"], label: "Code-barres" },
  purchase_unit: { names: ["conditionnement_achat", "unite_achat", "unite"], label: "Conditionnement achat" },
  sub_unit: { names: ["sous_conditionnement"], label: "Sous-conditionnement" },
  sale_unit: { names: ["unite_detail", "unite_vente"], label: "Unité détail" },
  sub_per_purchase: {
    names: ["sous_conditionnements_par_achat", "nombre_sous_conditionnements"],
    label: "Sous-conditionnements par achat",
    number: "quantity",
  },
  detail_per_sub: {
    names: ["details_par_sous_conditionnement", "nombre_unites_detail"],
    label: "Détails par sous-conditionnement",
    number: "quantity",
  },
  purchase_price: { names: ["prix_achat", "achat"], label: "Prix achat", number: "amount" },
  sale_price: { names: ["prix_detail", "prix_vente", "vente"], label: "Prix détail", number: "amount" },
  sale_price_sub: { names: ["prix_sous_conditionnement"], label: "Prix sous-conditionnement", number: "amount" },
  sale_price_purchase: { names: ["prix_conditionnement", "prix_vente_boite"], label: "Prix conditionnement", number: "amount" },
  // The stock in purchase units, converted with the packaging.
  stock_packs: { names: ["stock_conditionnements"], label: "Stock conditionnements", number: "quantity" },
  // The stock in detail units; "Stock en détail" is the catalogue export's header.
  stock: { names: ["stock_detail", "stock_en_detail", "stock", "quantite"], label: "Stock", number: "quantity" },
  min_stock: { names: ["stock_minimum", "seuil"], label: "Stock minimum", number: "quantity" },
  batch_number: { names: ["lot", "numero_de_lot"], label: "Lot" },
  expiry_date: { names: ["date_peremption", "peremption"], label: "Date péremption" },
  prescription_required: { names: ["ordonnance_obligatoire", "sur_ordonnance"], label: "Ordonnance obligatoire" },
} as const satisfies Record<string, ImportedField>;

export type ImportedFieldName = keyof typeof importedFields;

// Every row of a file repeats its headers, so each is worked out once.
const normalizedHeaders = new Map<string, string>();

// "Date péremption *" and "DATE-PEREMPTION" both give "date_peremption":
// lower case, accents dropped, one "_" between words.
export function normalizeHeader(header: string): string {
  let name = normalizedHeaders.get(header);
  if (name === undefined) {
    name = header
      .toLowerCase()
      .normalize("NFD")
      .replace(/[\u0300-\u036f]/g, "")
      .trim()
      .replace(/[^a-z0-9]+/g, "_")
      .replace(/^_/, "")
      .replace(/_$/, "");
    normalizedHeaders.set(header, name);
  }
  return name;
}

// The fields read as numbers, and how.
export type NumberFieldName = {
  [K in ImportedFieldName]: (typeof importedFields)[K] extends { readonly number: ImportedNumberKind } ? K : never;
}[ImportedFieldName];

// A template's columns, each under the header the import reads it by, with
// its sample value.
export function templatePairs(samples: readonly (readonly [ImportedFieldName, string | number])[]): [string, string | number][] {
  return samples.map(([field, sample]) => [importedFields[field].label, sample]);
}
