// Medicines as the counter loads them, for the tables of tests.
import type { ProductRow } from "../products";

// A box of 2 blisters of 10 tablets.
export function boxOfBlisters(overrides: Partial<ProductRow> = {}): ProductRow {
  return {
    id: 7,
    code: "MED-7",
    name: "Paracétamol 500 mg",
    generic_name: "paracétamol",
    category: "Antalgique",
    dosage: "500 mg",
    barcode: "3400936",
    unit: "Comprimé",
    purchase_unit: "Boîte",
    sub_unit: "Plaquette",
    sale_unit: "Comprimé",
    sub_per_purchase: 2,
    detail_per_sub: 10,
    sale_price: 150,
    sale_price_sub: 1500,
    sale_price_purchase: 0,
    purchase_price: 800,
    fractional_sale: 0,
    prescription_required: 0,
    stock: 20,
    ...overrides,
  };
}
