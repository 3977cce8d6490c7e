// A `products` row as the catalogue reads it: every column, as stored.

export interface ProductRow {
  id: number;
  code: string;
  name: string;
  generic_name: string | null;
  category: string | null;
  form: string | null;
  dosage: string | null;
  unit: string | null;
  purchase_unit: string | null;
  sub_unit: string | null;
  sale_unit: string | null;
  sub_per_purchase: number;
  detail_per_sub: number;
  sale_price_sub: number;
  sale_price_purchase: number;
  fractional_sale: number;
  barcode: string | null;
  purchase_price: number;
  sale_price: number;
  stock: number;
  min_stock: number;
  batch_number: string | null;
  expiry_date: string | null;
  supplier_id: number | null;
  prescription_required: number;
  active: number;
  created_at: string | null;
  updated_at: string | null;
}

export interface NamedRow {
  id: number;
  name: string;
}
