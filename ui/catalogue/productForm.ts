// The medicine form's values and what a save writes: the 24 columns in one
// order, and the stock movement that goes with any change of stock.

import { lastInsertIdRef, type SqlStatement } from "../db/access";
import { makeReference, todayIso } from "../db/format";
import { levelPrices } from "../db/units";
import type { ProductRow } from "./productRow";

export const productFormKeys = [
  "code",
  "name",
  "generic_name",
  "category",
  "form",
  "dosage",
  "unit",
  "purchase_unit",
  "sub_unit",
  "sale_unit",
  "sub_per_purchase",
  "detail_per_sub",
  "sale_price_sub",
  "sale_price_purchase",
  "fractional_sale",
  "barcode",
  "purchase_price",
  "sale_price",
  "stock",
  "min_stock",
  "batch_number",
  "expiry_date",
  "supplier_id",
  "prescription_required",
] as const;

export type ProductFormKey = (typeof productFormKeys)[number];

export type FormValue = string | number | null;

// What the inputs hold: texts as typed, numbers as the inputs give them.
export type ProductForm = Record<ProductFormKey, FormValue>;

export const blankProduct: Readonly<ProductForm> = Object.freeze({
  code: "",
  name: "",
  generic_name: "",
  category: "",
  form: "",
  dosage: "",
  unit: "Unité",
  purchase_unit: "Boîte",
  sub_unit: "Plaquette",
  sale_unit: "Comprimé",
  sub_per_purchase: 1,
  detail_per_sub: 10,
  sale_price_sub: "",
  sale_price_purchase: "",
  fractional_sale: 0,
  barcode: "",
  purchase_price: "",
  sale_price: "",
  stock: "",
  min_stock: "",
  batch_number: "",
  expiry_date: "",
  supplier_id: "",
  prescription_required: 0,
});

export function formFromRow(row: ProductRow): ProductForm {
  const form = { ...blankProduct };
  for (const key of productFormKeys) form[key] = row[key];
  return form;
}

function isEmpty(value: FormValue | undefined): boolean {
  return value === undefined || value === null || value === "";
}

// A number field's value, `whenEmpty` when the field is empty.
export function fieldNumber(value: FormValue | undefined, whenEmpty: number): number {
  return isEmpty(value) ? whenEmpty : Number(value);
}

function fieldText(value: FormValue | undefined, whenEmpty = ""): string {
  return isEmpty(value) ? whenEmpty : String(value);
}

// Detail units in one purchase unit, as the preview shows it while typing.
export function conversionCount(form: ProductForm): number {
  return fieldNumber(form.sub_per_purchase, 1) * fieldNumber(form.detail_per_sub, 1);
}

// The 24 values in the column order of both statements.
export function productValues(form: ProductForm): (string | number | null)[] {
  const prices = levelPrices(form);
  return [
    fieldText(form.code).trim(),
    fieldText(form.name).trim(),
    fieldText(form.generic_name),
    fieldText(form.category),
    fieldText(form.form),
    fieldText(form.dosage),
    fieldText(form.sale_unit, "Unité"),
    fieldText(form.purchase_unit, "Boîte"),
    fieldText(form.sub_unit),
    fieldText(form.sale_unit, "Unité"),
    fieldNumber(form.sub_per_purchase, 1),
    fieldNumber(form.detail_per_sub, 1),
    prices.sub,
    prices.purchase,
    Number(form.fractional_sale) === 1 ? 1 : 0,
    fieldText(form.barcode),
    fieldNumber(form.purchase_price, 0),
    prices.detail,
    fieldNumber(form.stock, 0),
    fieldNumber(form.min_stock, 0),
    fieldText(form.batch_number),
    fieldText(form.expiry_date),
    isEmpty(form.supplier_id) ? null : Number(form.supplier_id),
    Number(form.prescription_required) === 1 ? 1 : 0,
  ];
}

const placeholders = productFormKeys.map((_, i) => `$${i + 1}`).join(", ");
const insertSql = `INSERT INTO products (${productFormKeys.join(", ")}) VALUES (${placeholders})`;
const updateSql = `UPDATE products SET ${productFormKeys
  .map((key, i) => `${key}=$${i + 1}`)
  .join(", ")}, updated_at=CURRENT_TIMESTAMP WHERE id=$${productFormKeys.length + 1}`;
const movementSql =
  "INSERT INTO stock_movements (product_id, type, quantity, reason, reference, date) VALUES ($1, $2, $3, $4, $5, $6)";

// A new medicine, with its opening stock as an entry when there is one.
export function newProductBatch(form: ProductForm): SqlStatement[] {
  const values = productValues(form);
  const stock = fieldNumber(form.stock, 0);
  const statements: SqlStatement[] = [{ sql: insertSql, params: values }];
  if (stock > 0) {
    statements.push({
      sql: movementSql,
      params: [lastInsertIdRef(0), "Entrée", stock, "Stock initial en unités de détail", values[0], todayIso()],
    });
  }
  return statements;
}

// The whole row rewritten, and the stock change as an adjustment; the guard
// catches a medicine that has gone meanwhile.
export function editProductBatch(form: ProductForm, id: number, storedStock: number): SqlStatement[] {
  const delta = fieldNumber(form.stock, 0) - storedStock;
  const statements: SqlStatement[] = [{ sql: updateSql, params: [...productValues(form), id], minRowsAffected: 1 }];
  if (delta !== 0) {
    statements.push({
      sql: movementSql,
      params: [id, "Ajustement", delta, "Modification de la fiche", makeReference("MOD"), todayIso()],
    });
  }
  return statements;
}
