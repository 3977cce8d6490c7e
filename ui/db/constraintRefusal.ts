// A write the database refuses for one of the schema's rules (a value that
// must be unique, one that must be given, one outside its allowed list) is
// told in French, naming the field and, when the batch shows it, the value.
// The rules themselves are read from the one description of the tables.

import { tables } from "./columns";

export type Rule = "unique" | "notNull" | "check" | "foreignKey";

// Its text is the French sentence alone, as String() and the notices show it;
// `rule` lets a form word its own refusal.
export class DatabaseRefusal extends Error {
  constructor(
    message: string,
    readonly rule: Rule,
  ) {
    super(message);
    this.name = "";
  }
}

interface WrittenStatement {
  sql: string;
  params: readonly unknown[];
}

// What each ruled column is to the person, with its article.
const columnLabels: Readonly<Record<string, string>> = {
  active: "l’état actif",
  amount: "le montant",
  base_quantity: "la quantité en unités de détail",
  base_salary: "le salaire de base",
  category: "la catégorie",
  cnaps_employee: "la CNaPS salarié",
  cnaps_employer: "la CNaPS employeur",
  code: "le code",
  count_id: "l’inventaire",
  counted: "la quantité comptée",
  customer_id: "le client",
  date: "la date",
  debt_id: "la dette",
  default_amount: "le montant par défaut",
  dependents: "le nombre de personnes à charge",
  description: "le motif",
  detail_per_sub: "le nombre d’unités de détail par sous-unité",
  difference: "l’écart",
  discount: "la remise",
  employee_code: "le matricule",
  employee_id: "le membre du personnel",
  end_date: "la date de fin",
  expected: "la quantité attendue",
  field_type: "le type",
  fractional_sale: "la vente au détail fractionné",
  full_name: "le nom complet",
  gross_salary: "le salaire brut",
  irsa: "l’IRSA",
  key: "la clé",
  label: "le libellé",
  last_name: "le nom",
  min_stock: "le seuil d’alerte",
  must_change_password: "le changement de mot de passe",
  name: "le nom",
  net_salary: "le net à payer",
  ostie_employee: "l’OSTIE salarié",
  ostie_employer: "l’OSTIE employeur",
  paid: "le montant payé",
  password_hash: "le mot de passe",
  password_salt: "le mot de passe",
  pay_date: "la date de paiement",
  payslip_id: "le bulletin",
  period: "la période",
  period_type: "la périodicité",
  prescription_required: "l’ordonnance",
  product_id: "le médicament",
  product_name: "le nom du médicament",
  purchase_id: "l’approvisionnement",
  purchase_price: "le prix d’achat",
  quantity: "la quantité",
  reference: "la référence",
  role: "le rôle",
  sale_id: "la vente",
  sale_price: "le prix de vente",
  sale_price_purchase: "le prix de vente par conditionnement",
  sale_price_sub: "le prix de vente par sous-unité",
  secret_answer_hash: "la réponse secrète",
  secret_answer_salt: "la réponse secrète",
  secret_question: "la question secrète",
  social_base: "la base sociale",
  sort_order: "l’ordre",
  start_date: "la date de début",
  stock: "le stock",
  sub_per_purchase: "le nombre de sous-unités par conditionnement",
  subtotal: "le sous-total",
  taxable: "l’imposition IRSA",
  taxable_salary: "le salaire imposable",
  total: "le total",
  total_deductions: "le total des retenues",
  total_earnings: "le total des gains",
  type: "le type",
  unit_price: "le prix unitaire",
  use_cnaps: "la CNaPS",
  use_irsa: "l’IRSA",
  use_ostie: "l’OSTIE",
  username: "l’identifiant",
  value: "la valeur",
};

// Where a value must be unique, as the person knows the place.
const tablePlaces: Readonly<Record<string, string>> = {
  settings: "dans les paramètres",
  categories: "parmi les catégories",
  suppliers: "parmi les fournisseurs",
  customers: "parmi les clients",
  products: "dans le catalogue",
  purchases: "parmi les approvisionnements",
  purchase_items: "dans les lignes d’approvisionnement",
  sales: "parmi les ventes",
  sale_items: "dans les lignes de vente",
  expenses: "parmi les dépenses",
  credit_payments: "parmi les paiements de crédit",
  customer_debts: "parmi les dettes clients",
  debt_payments: "parmi les paiements de dette",
  stock_movements: "parmi les mouvements de stock",
  stock_counts: "parmi les inventaires",
  stock_count_items: "dans les lignes d’inventaire",
  employees: "dans le registre du personnel (retirés compris)",
  payroll_fields: "parmi les rubriques de paie",
  payslips: "parmi les bulletins de paie",
  payslip_items: "dans les lignes de bulletin",
  payroll_rates: "parmi les taux de paie",
  duty_schedules: "parmi les gardes",
  user_accounts: "parmi les comptes",
};

export function columnLabel(column: string): string {
  return columnLabels[column] ?? column;
}

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// Splits at the commas that stand outside brackets and quotes.
function topLevelParts(text: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let quoted = false;
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === "'") quoted = !quoted;
    else if (!quoted && c === "(") depth++;
    else if (!quoted && c === ")") depth--;
    else if (!quoted && depth === 0 && c === ",") {
      parts.push(text.slice(start, i).trim());
      start = i + 1;
    }
  }
  parts.push(text.slice(start).trim());
  return parts;
}

// The text inside the brackets opened at `open`.
function bracketed(text: string, open: number): string {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if (text[i] === "(") depth++;
    if (text[i] === ")" && --depth === 0) return text.slice(open + 1, i);
  }
  return text.slice(open + 1);
}

function boundValue(expression: string, params: readonly unknown[]): { found: boolean; value?: unknown } {
  const placeholder = /^\$(\d+)$/.exec(expression);
  if (placeholder !== null) return { found: true, value: params[Number(placeholder[1]) - 1] };
  const literal = /^'((?:[^']|'')*)'$/.exec(expression);
  if (literal !== null) return { found: true, value: literal[1].replaceAll("''", "'") };
  return { found: false };
}

// The value a statement writes into table.column, when its text shows it.
function writtenValue(statement: WrittenStatement, table: string, column: string): { found: boolean; value?: unknown } {
  const sql = statement.sql.trim();
  const insert = /^INSERT\s+(?:OR\s+\w+\s+)?INTO\s+(\w+)\s*\(/i.exec(sql);
  if (insert !== null) {
    if (insert[1] !== table) return { found: false };
    const columns = topLevelParts(bracketed(sql, insert[0].length - 1));
    const values = /\)\s*VALUES\s*\(/i.exec(sql);
    const position = columns.indexOf(column);
    if (values === null || position < 0) return { found: false };
    const expressions = topLevelParts(bracketed(sql, values.index + values[0].length - 1));
    return boundValue(expressions[position] ?? "", statement.params);
  }
  const update = /^UPDATE\s+(\w+)\s+SET\s+([\s\S]*?)(?:\s+WHERE\s|$)/i.exec(sql);
  if (update === null || update[1] !== table) return { found: false };
  for (const assignment of topLevelParts(update[2])) {
    const [name, expression] = assignment.split("=").map((part) => part.trim());
    if (name === column && expression !== undefined) return boundValue(expression, statement.params);
  }
  return { found: false };
}

// The one value the batch writes there; none when it writes several or
// none that its text shows.
function valueWritten(statements: readonly WrittenStatement[], table: string, column: string): string | null {
  const values = new Set<string>();
  for (const statement of statements) {
    const written = writtenValue(statement, table, column);
    if (written.found) values.add(written.value === null || written.value === undefined ? "" : String(written.value));
  }
  if (values.size !== 1) return null;
  const [value] = values;
  return value === "" ? null : value;
}

function named(label: string, value: string | null): string {
  return value === null ? capitalised(label) : `${capitalised(label)} ${value}`;
}

function uniqueRefusal(table: string, columns: string[], statements: readonly WrittenStatement[]): string {
  const place = tablePlaces[table] ?? "";
  const parts = columns.map((column) => named(columnLabel(column), valueWritten(statements, table, column)));
  const subject = parts.length === 1 ? parts[0] : `${parts.join(", ")} (ensemble)`;
  return `${subject} existe déjà${place === "" ? "" : ` ${place}`}.`;
}

function checkRefusal(expression: string, statements: readonly WrittenStatement[]): string | null {
  for (const table of tables) {
    for (const column of table.columns) {
      if (column.oneOf === undefined || !expression.startsWith(`${column.name} IN`)) continue;
      const value = valueWritten(statements, table.name, column.name);
      const written = value === null ? "" : ` ${value}`;
      return `Valeur${written} non permise pour ${columnLabel(column.name)} : valeurs permises ${column.oneOf.join(", ")}.`;
    }
  }
  return null;
}

const uniqueFailure = /UNIQUE constraint failed: ((?:\w+\.\w+)(?:, \w+\.\w+)*)\s*$/;
const notNullFailure = /NOT NULL constraint failed: (\w+)\.(\w+)\s*$/;
const checkFailure = /CHECK constraint failed: (.+?)\s*$/;

// The French sentence for a refused batch, or null when the failure is not
// one of the schema's rules.
function refusalText(text: string, statements: readonly WrittenStatement[]): [string, Rule] | null {
  const unique = uniqueFailure.exec(text);
  if (unique !== null) {
    const columns = unique[1].split(", ").map((pair) => pair.split("."));
    return [uniqueRefusal(columns[0][0], columns.map(([, column]) => column), statements), "unique"];
  }
  const notNull = notNullFailure.exec(text);
  if (notNull !== null) {
    const [, table, column] = notNull;
    const place = tablePlaces[table];
    return [`${capitalised(columnLabel(column))} est obligatoire${place === undefined ? "" : ` ${place}`}.`, "notNull"];
  }
  if (/FOREIGN KEY constraint failed\s*$/.test(text)) {
    return [
      "Enregistrement refusé : une fiche liée (client, médicament, dette…) n’existe plus. Rechargez la page et réessayez.",
      "foreignKey",
    ];
  }
  const check = checkFailure.exec(text);
  const sentence = check === null ? null : checkRefusal(check[1], statements);
  return sentence === null ? null : [sentence, "check"];
}

export function constraintRefusal(failure: unknown, statements: readonly WrittenStatement[]): DatabaseRefusal | null {
  const refusal = refusalText(failure instanceof Error ? failure.message : String(failure), statements);
  return refusal === null ? null : new DatabaseRefusal(...refusal);
}

export function isRefusedAs(failure: unknown, rule: Rule): boolean {
  return failure instanceof DatabaseRefusal && failure.rule === rule;
}
