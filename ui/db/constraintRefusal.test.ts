import { describe, expect, it } from "vitest";
import { tables } from "./columns";
import { columnLabel, constraintRefusal } from "./constraintRefusal";

const insertOf = (table: string, column: string, value: unknown) => ({
  sql: `INSERT INTO ${table}(id,${column}) VALUES ($1,$2)`,
  params: [1, value],
});

// Every rule the schema declares, as SQLite words its refusal.
const ruled = tables.flatMap((table) =>
  table.columns.flatMap((column) => {
    const rules: [string, string, string][] = [];
    if (column.unique || column.primaryKey === "plain") rules.push([table.name, column.name, `UNIQUE constraint failed: ${table.name}.${column.name}`]);
    if (column.notNull) rules.push([table.name, column.name, `NOT NULL constraint failed: ${table.name}.${column.name}`]);
    if (column.oneOf) rules.push([table.name, column.name, `CHECK constraint failed: ${column.name} IN ('${column.oneOf.join("', '")}')`]);
    return rules;
  }),
);

describe("constraintRefusal", () => {
  it.each(ruled)("tells %s.%s's refusal in French, naming the field", (table, column, failure) => {
    const refusal = constraintRefusal(failure, [insertOf(table, column, "X-9")])?.message ?? null;
    expect(refusal).not.toBeNull();
    expect(refusal).not.toMatch(/constraint|failed|[a-z]+_[a-z]+/);
    expect(refusal?.toLowerCase()).toContain(columnLabel(column).toLowerCase());
    if (!failure.startsWith("NOT NULL")) expect(refusal).toContain("X-9");
  });

  it.each<[string, unknown, { sql: string; params: unknown[] }[], string | null]>([
    [
      "a matricule held by another employee",
      "UNIQUE constraint failed: employees.employee_code",
      [{ sql: "INSERT INTO employees(employee_code,last_name) VALUES ($1,$2)", params: ["A-07", "Rabe"] }],
      "Le matricule A-07 existe déjà dans le registre du personnel (retirés compris).",
    ],
    [
      "a matricule changed on an edit",
      "error: UNIQUE constraint failed: employees.employee_code",
      [{ sql: "UPDATE employees SET employee_code=$1,last_name=$2,updated_at=CURRENT_TIMESTAMP WHERE id=$3", params: ["B-2", "Rabe", 4] }],
      "Le matricule B-2 existe déjà dans le registre du personnel (retirés compris).",
    ],
    [
      "a code written by two lines of one batch",
      "UNIQUE constraint failed: products.code",
      [insertOf("products", "code", "MED-1"), insertOf("products", "code", "MED-2")],
      "Le code existe déjà dans le catalogue.",
    ],
    [
      "a value the batch writes as a literal",
      "UNIQUE constraint failed: payroll_fields.code",
      [{ sql: "INSERT INTO payroll_fields(code,label,sort_order) VALUES ('transport',$1,100)", params: ["Transport"] }],
      "Le code transport existe déjà parmi les rubriques de paie.",
    ],
    [
      "a missing label",
      new Error("NOT NULL constraint failed: payslip_items.label"),
      [],
      "Le libellé est obligatoire dans les lignes de bulletin.",
    ],
    [
      "a role outside the three",
      "CHECK constraint failed: role IN ('manager', 'stock', 'seller')",
      [{ sql: "INSERT INTO user_accounts(role,username) VALUES ($1,$2)", params: ["admin", "x"] }],
      "Valeur admin non permise pour le rôle : valeurs permises manager, stock, seller.",
    ],
    ["a failure of another kind", "database is locked", [], null],
  ])("%s", (_, failure, statements, expected) => {
    const refusal = constraintRefusal(failure, statements);
    expect(refusal?.message ?? null).toBe(expected);
    if (refusal !== null) expect(String(refusal)).toBe(expected);
  });
});
