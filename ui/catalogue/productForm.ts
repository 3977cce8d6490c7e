// The medicine form's values and what a save writes: the 24 columns in one
// order, and the stock movement that goes with any change of stock.

import { lastInsertIdRef, type SqlStatement } from "../db/access";
import { makeReference, todayIso } from "../db/format";
import { roundQuantity } from "../db/money";
import { typedText } from "../db/numbers";
import { levelPrices, type LevelPrices } from "../db/units";
import { readFieldText, readNumberField, type NumberRules } from "../shell/controls/numberRules";
import { readRequiredText } from "../shell/controls/TextField";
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

// What the inputs hold: texts as typed, or a stored number the person left
// alone, kept as it is (the whole-Ariary rule is for typed prices, not for a
// price imported or supplied with cents). A stored 0 optional price shows as
// an empty field.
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

export type NumberKey =
  | "sub_per_purchase"
  | "detail_per_sub"
  | "purchase_price"
  | "sale_price"
  | "sale_price_sub"
  | "sale_price_purchase"
  | "stock"
  | "min_stock";

const factorRules: NumberRules = { min: 0.0001, step: 0.0001 };
const priceRules: NumberRules = { min: 0, step: 1, amount: true };
// Stock is kept to six decimals: the form must take back what it holds.
const quantityRules: NumberRules = { min: 0, step: 0.000001 };

// The number fields, their rules, and whether an empty one is refused.
export const numberFields: Readonly<Record<NumberKey, { rules: NumberRules; required: boolean }>> = {
  sub_per_purchase: { rules: factorRules, required: true },
  detail_per_sub: { rules: factorRules, required: true },
  purchase_price: { rules: priceRules, required: true },
  sale_price: { rules: priceRules, required: true },
  sale_price_sub: { rules: priceRules, required: false },
  sale_price_purchase: { rules: priceRules, required: false },
  stock: { rules: quantityRules, required: true },
  min_stock: { rules: quantityRules, required: false },
};

const numberKeys = Object.keys(numberFields).filter(isNumberKey);

function isNumberKey(key: string): key is NumberKey {
  return key in numberFields;
}

function isEmpty(value: FormValue | undefined): boolean {
  return value === undefined || value === null || value === "";
}

function fieldText(value: FormValue | undefined, whenEmpty = ""): string {
  return isEmpty(value) ? whenEmpty : String(value);
}

export function orWord(value: FormValue, word: string): string {
  return fieldText(value, word);
}

// The captions that name a unit follow the unit fields as typed.
export function productLabels(form: ProductForm): Record<NumberKey | "code" | "name", string> {
  const purchase = orWord(form.purchase_unit, "conditionnement");
  const detail = orWord(form.sale_unit, "détail");
  return {
    code: "Code produit",
    name: "Nom commercial",
    sub_per_purchase: "Nombre de sous-conditionnements",
    detail_per_sub: "Nombre d'unités détail",
    purchase_price: `Prix d'achat / ${purchase} (Ar)`,
    sale_price: `Prix vente / ${detail} (Ar)`,
    sale_price_sub: `Prix vente / ${orWord(form.sub_unit, "sous-conditionnement")} (Ar)`,
    sale_price_purchase: `Prix vente / ${purchase} (Ar)`,
    stock: `Stock actuel en ${detail}`,
    min_stock: `Seuil d'alerte en ${detail}`,
  };
}

export function formFromRow(row: ProductRow): ProductForm {
  const form = { ...blankProduct };
  for (const key of productFormKeys) form[key] = row[key];
  for (const key of numberKeys) {
    const value = row[key];
    if (typeof value !== "number") form[key] = typedText(value);
  }
  return form;
}

// What a number field holds while typing, read as its field reads it: its
// number, or "" when it is empty or not (yet) readable.
function typedValue(form: ProductForm, key: NumberKey): number | "" {
  const value = form[key];
  if (typeof value === "number") return value;
  const read = readFieldText(value ?? "", numberFields[key].rules);
  return read.state === "value" ? read.value : "";
}

// Detail units in one purchase unit, as the preview shows it while typing.
export function conversionCount(form: ProductForm): number {
  const count = (key: NumberKey) => {
    const n = typedValue(form, key);
    return n === "" ? 1 : n;
  };
  return count("sub_per_purchase") * count("detail_per_sub");
}

// The three sale prices, an empty optional one derived from the level below.
export function formPrices(form: ProductForm): LevelPrices {
  return levelPrices({
    sale_price: typedValue(form, "sale_price"),
    sale_price_sub: typedValue(form, "sale_price_sub"),
    sale_price_purchase: typedValue(form, "sale_price_purchase"),
    detail_per_sub: typedValue(form, "detail_per_sub"),
    sub_per_purchase: typedValue(form, "sub_per_purchase"),
  });
}

export type ProductProblems = Partial<Record<ProductFormKey, string>>;

export type ReadProduct = { ok: true; values: ProductValues } | { ok: false; problems: ProductProblems };

// The 24 values in the column order of both statements.
export type ProductValues = (string | number | null)[];

// Reads every field as the save needs it, or says what blocks the save.
export function readProduct(form: ProductForm): ReadProduct {
  const labels = productLabels(form);
  const problems: ProductProblems = {};
  const numbers: Partial<Record<NumberKey, number | null>> = {};
  for (const key of ["code", "name"] as const) {
    const read = readRequiredText(labels[key], fieldText(form[key]));
    if (!read.ok) problems[key] = read.message;
  }
  for (const key of numberKeys) {
    const value = form[key];
    if (typeof value === "number") {
      numbers[key] = value;
      continue;
    }
    const { rules, required } = numberFields[key];
    const read = readNumberField(labels[key], fieldText(value), { ...rules, required });
    if (read.ok) numbers[key] = read.value;
    else problems[key] = read.message;
  }
  if (Object.keys(problems).length > 0) return { ok: false, problems };
  const number = (key: NumberKey, whenEmpty: number) => numbers[key] ?? whenEmpty;
  const prices = formPrices(form);
  return {
    ok: true,
    values: [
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
      number("sub_per_purchase", 1),
      number("detail_per_sub", 1),
      prices.sub,
      prices.purchase,
      Number(form.fractional_sale) === 1 ? 1 : 0,
      fieldText(form.barcode),
      number("purchase_price", 0),
      prices.detail,
      number("stock", 0),
      number("min_stock", 0),
      fieldText(form.batch_number),
      fieldText(form.expiry_date),
      isEmpty(form.supplier_id) ? null : Number(form.supplier_id),
      Number(form.prescription_required) === 1 ? 1 : 0,
    ],
  };
}

const stockIndex = productFormKeys.indexOf("stock");
const codeIndex = productFormKeys.indexOf("code");

function storedStock(values: ProductValues): number {
  return Number(values[stockIndex]);
}

const placeholders = productFormKeys.map((_, i) => `$${i + 1}`).join(", ");
const insertSql = `INSERT INTO products (${productFormKeys.join(", ")}) VALUES (${placeholders})`;
const updateSql = `UPDATE products SET ${productFormKeys
  .map((key, i) => `${key}=$${i + 1}`)
  .join(", ")}, updated_at=CURRENT_TIMESTAMP WHERE id=$${productFormKeys.length + 1} AND stock=$${productFormKeys.length + 2}`;
const movementSql =
  "INSERT INTO stock_movements (product_id, type, quantity, reason, reference, date) VALUES ($1, $2, $3, $4, $5, $6)";

// A new medicine, with its opening stock as an entry when there is one.
export function newProductBatch(values: ProductValues): SqlStatement[] {
  const stock = storedStock(values);
  const statements: SqlStatement[] = [{ sql: insertSql, params: values }];
  if (stock > 0) {
    statements.push({
      sql: movementSql,
      params: [lastInsertIdRef(0), "Entrée", stock, "Stock initial en unités de détail", values[codeIndex], todayIso()],
    });
  }
  return statements;
}

// The whole row rewritten, and the stock change as an adjustment. The UPDATE
// holds only while the stock is still the one the change was computed from,
// so two saves never both record it, and a medicine gone meanwhile fails too.
export function editProductBatch(values: ProductValues, id: number, stockBefore: number): SqlStatement[] {
  const delta = roundQuantity(storedStock(values) - stockBefore);
  const statements: SqlStatement[] = [{ sql: updateSql, params: [...values, id, stockBefore], minRowsAffected: 1 }];
  if (delta !== 0) {
    statements.push({
      sql: movementSql,
      params: [id, "Ajustement", delta, "Modification de la fiche", makeReference("MOD"), todayIso()],
    });
  }
  return statements;
}
