// The import format: the headers the templates carry, with the one sample
// medicine.

import { templatePairs } from "../db/medicineColumns";

// Both templates are written from this list: the headers, then the sample
// medicine. The blank prices are the ones the import derives.
export const importTemplateRow: ReadonlyArray<readonly [string, string | number]> = templatePairs([
  ["code", "MED-001"],
  ["name", "Paracétamol 500 mg"],
  ["generic_name", "Paracétamol"],
  ["category", "Antalgique"],
  ["form", "Comprimé"],
  ["dosage", "500 mg"],
  ["barcode", ""],
  ["purchase_unit", "Boîte"],
  ["sub_unit", "Plaquette"],
  ["sale_unit", "Comprimé"],
  ["sub_per_purchase", 10],
  ["detail_per_sub", 10],
  ["purchase_price", 8000],
  ["sale_price", 200],
  ["sale_price_sub", ""],
  ["sale_price_purchase", ""],
  ["stock_packs", 4.5],
  ["min_stock", 100],
  ["batch_number", "LOT-001"],
  ["expiry_date", "2027-12-31"],
  ["prescription_required", "Non"],
]);
