// Test support: cells that both imports must read alike, with what each
// stores or the reason that leaves its row out. Rows start at line 2; the
// syrup SYR-1 is stored sold in fractions before the import, the tablets
// are new, so sold in whole units.

export const wholeUnitCode = "TAB-1";
export const fractionalCode = "SYR-1";

// Stock cell, the stock stored (detail units) or the reason.
export const quantityCases: { code: string; cell: string; stock?: number; reason?: string }[] = [
  { code: wholeUnitCode, cell: "2.900", stock: 2900 },
  { code: wholeUnitCode, cell: "12.000", stock: 12000 },
  { code: wholeUnitCode, cell: "1,500", stock: 1500 },
  { code: wholeUnitCode, cell: "0.125", stock: 0.125 },
  { code: wholeUnitCode, cell: "12,5", stock: 12.5 },
  { code: wholeUnitCode, cell: "1.500.000", stock: 1500000 },
  { code: fractionalCode, cell: "12.125", stock: 12.125 },
  { code: fractionalCode, cell: "12,125", stock: 12.125 },
  { code: fractionalCode, cell: "2.900", reason: "« 2.900 » se lit 2,9 ou 2\u202f900 : écrivez 2,9 ou 2900 (colonne « Stock »)" },
];

// A stock in boxes of 10 × 10 of a new medicine: settled only when one
// reading gives whole tablets.
export const boxCases: { cell: string; stock?: number; reason?: string }[] = [
  { cell: "2.125", stock: 212500 },
  { cell: "1.500", reason: "« 1.500 » se lit 1,5 ou 1\u202f500 : écrivez 1,5 ou 1500 (colonne « Stock conditionnements »)" },
];

// Expiry cell, the day stored or the reason.
export const expiryCases: { cell: string | number; day?: string; reason?: string }[] = [
  { cell: "12/2028", day: "2028-12-31" },
  { cell: "01/2027", day: "2027-01-31" },
  { cell: "EXP 01/2027", day: "2027-01-31" },
  { cell: "03-2027", day: "2027-03-31" },
  { cell: "31/12/2027", day: "2027-12-31" },
  { cell: 46752, day: "2027-12-31" },
  { cell: 0, day: "" },
  { cell: "31/02/2027", reason: "« 31/02/2027 » n’est pas une date lisible (colonne « Date péremption »)" },
  { cell: 99999999, reason: "« 99999999 » n’est pas une date lisible (colonne « Date péremption »)" },
  { cell: "fin 2027", reason: "« fin 2027 » n’est pas une date lisible (colonne « Date péremption »)" },
];

type Case = { code?: string; cell: string | number; reason?: string };

// One row a case, each with its own code; the fractional ones are the codes
// to store sold in fractions first.
export function caseSheet(cases: readonly Case[], header: string, extra: [string, string | number][] = []) {
  const codes = cases.map((c, i) => `${c.code ?? wholeUnitCode}-${i}`);
  const rows = [["Code", "Nom", ...extra.map(([h]) => h), header], ...cases.map((c, i) => [codes[i], `Médicament ${i}`, ...extra.map(([, v]) => v), c.cell])];
  const fractional = codes.filter((code) => code.startsWith(fractionalCode));
  const refused = cases.flatMap((c, i) => (c.reason === undefined ? [] : [{ line: i + 2, reason: c.reason }]));
  return { codes, rows, fractional, refused };
}

// The SQL that stores the fractional codes before the import.
export function fractionalMedicines(codes: readonly string[]): string {
  return `INSERT INTO products (code, name, sale_unit, unit, fractional_sale) VALUES ${codes.map((code) => `('${code}', 'Sirop', 'L', 'L', 1)`).join(", ")}`;
}
