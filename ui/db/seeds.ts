// Working defaults. The first-run groups go only into a database whose
// settings table is empty; the payroll and legal groups run at every opening
// and add only what is missing, so values users have edited stay. Every
// statement commits by itself, so each group is one statement: a start
// stopped between two of them leaves whole groups, never part of one.

import rateSources from "../../config/rates_sources.json";
import type { DatabaseHandle } from "./handle";

type SettingRow = readonly [key: string, value: string];

const firstRunSettings: readonly SettingRow[] = [
  ["pharmacy_name", "ZANVEK"],
  ["address", "Madagascar"],
  ["phone", ""],
  ["email", ""],
  ["nif", ""],
  ["stat", ""],
  ["pharmacist", ""],
  ["logo", ""],
  ["receipt_footer", "Merci de votre confiance. Prenez soin de votre santé."],
];

const categories = ["Antalgique", "Antibiotique", "Antipaludéen", "Vitamines", "Premiers soins", "Hygiène"];

const medicineColumns = [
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
  "purchase_price",
  "sale_price",
  "stock",
  "min_stock",
  "batch_number",
  "expiry_date",
  "prescription_required",
] as const;

type SampleMedicine = readonly (string | number)[];

// Values in the order of medicineColumns; stock in detail units.
const sampleMedicines: readonly SampleMedicine[] = [
  ["MED-001", "Paracétamol 500 mg", "Paracétamol", "Antalgique", "Comprimé", "500 mg", "Comprimé", "Boîte", "Plaquette", "Comprimé",
    10, 10, 1800, 16000, 0, 8000, 200, 450, 100, "LOT-PARA-01", "2027-12-31", 0],
  ["MED-002", "Amoxicilline 500 mg", "Amoxicilline", "Antibiotique", "Gélule", "500 mg", "Gélule", "Boîte", "Plaquette", "Gélule",
    3, 10, 9000, 27000, 0, 18000, 1000, 180, 30, "LOT-AMOX-01", "2027-06-30", 1],
  ["MED-003", "SRO sachet", "Sels de réhydratation", "Premiers soins", "Sachet", "", "Sachet", "Carton", "", "Sachet",
    1, 50, 0, 45000, 0, 25000, 1000, 60, 15, "LOT-SRO-01", "2028-02-28", 0],
  ["MED-004", "Eau distillée 1 L", "Eau distillée", "Premiers soins", "Liquide", "1 L", "ml", "Bouteille", "Litre", "ml",
    1, 1000, 5000, 5000, 1, 2500, 5, 3500, 500, "LOT-EAU-01", "2028-09-30", 0],
];

// The same documents that the rates check fetches.
const cnaps = `${rateSources.cnaps.origin}${rateSources.cnaps.path}`;
const ostie = `${rateSources.ostie.origin}${rateSources.ostie.path}`;
const irsa = `${rateSources.dgi.origin}${rateSources.dgi.path}`;

type RateRow = readonly [key: string, value: number, sourceUrl: string, effectiveDate: string];

const payrollRates: readonly RateRow[] = [
  ["cnaps_employee_rate", 1, cnaps, "2026-03-01"],
  ["cnaps_employer_rate", 13, cnaps, "2026-03-01"],
  ["ostie_employee_rate", 1, ostie, ""],
  ["ostie_employer_rate", 5, ostie, ""],
  ["social_ceiling", 2400000, cnaps, "2026-03-01"],
  ["sme_non_agri", 300000, cnaps, "2026-03-01"],
  ["irsa_limit_0", 350000, irsa, "2025-01-01"],
  ["irsa_limit_5", 400000, irsa, "2025-01-01"],
  ["irsa_limit_10", 500000, irsa, "2025-01-01"],
  ["irsa_limit_15", 600000, irsa, "2025-01-01"],
  ["irsa_rate_5", 5, irsa, "2025-01-01"],
  ["irsa_rate_10", 10, irsa, "2025-01-01"],
  ["irsa_rate_15", 15, irsa, "2025-01-01"],
  ["irsa_rate_20", 20, irsa, "2025-01-01"],
  ["irsa_minimum", 3000, irsa, "2025-01-01"],
  ["dependent_reduction_monthly", 2000, irsa, "2025-01-01"],
];

type FieldRow = readonly [
  code: string,
  label: string,
  fieldType: string,
  defaultAmount: number,
  taxable: number,
  socialBase: number,
  sortOrder: number,
];

const payrollFields: readonly FieldRow[] = [
  ["transport", "Indemnité de transport", "earning", 0, 1, 1, 10],
  ["logement", "Indemnité de logement", "earning", 0, 1, 1, 20],
  ["responsabilite", "Prime de responsabilité", "earning", 0, 1, 1, 30],
  ["avance", "Avance sur salaire", "deduction", 0, 0, 0, 40],
  ["absence", "Retenue pour absence", "deduction", 0, 0, 0, 50],
];

const payslipSettings: readonly SettingRow[] = [
  ["payslip_title", "BULLETIN DE PAIE"],
  ["payslip_footer", "Arrêté le présent bulletin à la somme nette indiquée ci-dessus."],
  ["payslip_signature", "Signature et cachet de l’employeur"],
  ["payroll_rates_checked_at", ""],
];

const legalSettings: readonly SettingRow[] = [
  ["legal_name", ""],
  ["trade_name", ""],
  ["legal_form", ""],
  ["opening_decision_number", ""],
  ["opening_decision_date", ""],
  ["opening_decision_authority", ""],
  ["nif_date", ""],
  ["stat_date", ""],
  ["trade_register", ""],
  ["trade_register_date", ""],
  ["pharmacy_license", ""],
  ["order_registration", ""],
  ["titular_pharmacist", ""],
  ["opening_hours", ""],
  ["thermal_paper_width", "80"],
  ["invoice_pdf_mode", "A4"],
  ["receipt_show_legal", "1"],
];

const sampleCodes = sampleMedicines.map(([code]) => code);
const placeholders = (count: number, from = 1) =>
  Array.from({ length: count }, (_, i) => `$${i + from}`).join(",");

// "($1,$2),($3,$4)…" for the rows, and their values in the same order.
function valuesList(rows: readonly (readonly unknown[])[]): { sql: string; params: unknown[] } {
  let next = 1;
  const tuples = rows.map((row) => {
    const tuple = placeholders(row.length, next);
    next += row.length;
    return `(${tuple})`;
  });
  return { sql: tuples.join(","), params: rows.flat() };
}

// Each row is added or skipped on its own.
async function insertMissing(db: DatabaseHandle, into: string, rows: readonly (readonly unknown[])[]): Promise<void> {
  const values = valuesList(rows);
  await db.execute(`INSERT OR IGNORE INTO ${into} VALUES ${values.sql}`, values.params);
}

// The rows whose first value, in the first column, no row of the table holds
// yet. Unlike INSERT OR IGNORE it needs no unique rule, and it leaves an
// AUTOINCREMENT counter alone when it adds nothing.
async function insertAbsent(
  db: DatabaseHandle,
  table: string,
  columns: readonly string[],
  rows: readonly (readonly unknown[])[],
): Promise<void> {
  const values = valuesList(rows);
  await db.execute(
    `INSERT INTO ${table}(${columns.join(",")}) SELECT * FROM (VALUES ${values.sql}) AS seed ` +
      `WHERE NOT EXISTS (SELECT 1 FROM ${table} WHERE ${columns[0]} = seed.column1)`,
    values.params,
  );
}

// The rows, all or none, when the condition (whose values follow the rows') holds.
async function insertAllWhen(
  db: DatabaseHandle,
  into: string,
  rows: readonly (readonly unknown[])[],
  condition: string,
  conditionValues: readonly unknown[] = [],
): Promise<void> {
  const values = valuesList(rows);
  await db.execute(`INSERT INTO ${into} SELECT * FROM (VALUES ${values.sql}) WHERE ${condition}`, [
    ...values.params,
    ...conditionValues,
  ]);
}

async function countOf(db: DatabaseHandle, sql: string): Promise<number> {
  const [row] = await db.select<{ count: number }>(sql);
  return Number(row?.count ?? 0);
}

// Identity settings, categories and sample medicines for a new database. The
// settings come last: their first row marks the database as no longer new,
// so a start stopped before them is taken up again by the next one.
export async function seedFirstRun(db: DatabaseHandle): Promise<void> {
  if ((await countOf(db, "SELECT COUNT(*) AS count FROM settings")) > 0) return;
  await insertAbsent(db, "categories", ["name"], categories.map((name) => [name]));
  // None when any sample code is already there: a restored catalogue whose
  // settings were left out, or the samples of a start that stopped after them.
  const codesFrom = medicineColumns.length * sampleMedicines.length + 1;
  await insertAllWhen(
    db,
    `products(${medicineColumns.join(",")})`,
    sampleMedicines,
    `NOT EXISTS (SELECT 1 FROM products WHERE code IN (${placeholders(sampleCodes.length, codesFrom)}))`,
    sampleCodes,
  );
  await insertAllWhen(db, "settings(key,value)", firstRunSettings, "NOT EXISTS (SELECT 1 FROM settings)");
}

// Legal rates, standard payroll fields and the payslip presentation keys.
export async function seedPayrollDefaults(db: DatabaseHandle): Promise<void> {
  await insertMissing(db, "payroll_rates(key,value,source_url,effective_date)", payrollRates);
  // A migrated payroll_fields has no unique rule on its code.
  await insertAbsent(
    db,
    "payroll_fields",
    ["code", "label", "field_type", "default_amount", "taxable", "social_base", "sort_order"],
    payrollFields,
  );
  await insertMissing(db, "settings(key,value)", payslipSettings);
}

export async function seedLegalSettings(db: DatabaseHandle): Promise<void> {
  await insertMissing(db, "settings(key,value)", legalSettings);
}
