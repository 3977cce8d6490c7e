// Rows of an import refused before their values are read: a section heading
// typed across the whole table, and a cell far longer than any real value of
// its column (a damaged file, or a quote left open that swallowed the lines
// after it), which would otherwise be stored and weigh on every later page.

import { grouped } from "./format";
import { importedFields, type ImportedFieldName } from "./medicineColumns";
import type { Cell, MedicineCells } from "./medicineRow";

export type CellKind = "code" | "name" | "number";

// The longest value each kind of column may hold, in characters: a code or a
// barcode (a GS1 code with its batch and serial stays under 80), a name or
// any other text (a combination's generic name stays under 200), a number
// written out with its spaces and decimals.
export const cellLengthLimits: Readonly<Record<CellKind, number>> = { code: 100, name: 500, number: 50 };
export const longestCellLimit = Math.max(...Object.values(cellLengthLimits));

const kindWords: Record<CellKind, string> = { code: "un code", name: "un texte", number: "un nombre" };
const codeFields: ReadonlySet<ImportedFieldName> = new Set(["code", "barcode", "batch_number"]);

function kindOf(field: ImportedFieldName): CellKind {
  if (codeFields.has(field)) return "code";
  return "number" in importedFields[field] ? "number" : "name";
}

// The kind of the column of each accepted header, by its normalised name;
// columns the import does not read are not bounded here.
const headerKinds = new Map<string, CellKind>(
  (Object.keys(importedFields) as ImportedFieldName[]).flatMap((field) => importedFields[field].names.map((name) => [name, kindOf(field)] as const)),
);

function overlongCell(key: string, { header, value }: Cell): string | null {
  if (typeof value !== "string") return null;
  const kind = headerKinds.get(key);
  if (kind === undefined || value.length <= cellLengthLimits[kind]) return null;
  return (
    `case trop longue dans la colonne « ${header.trim()} » (${grouped(value.length)} caractères ; ` +
    `${grouped(cellLengthLimits[kind])} au plus pour ${kindWords[kind]})`
  );
}

const shownHeading = 80;

// Why a row is left out before its values are read, or null: a heading (its
// one cell's text), else its first cell over its column's bound.
export function refusedRow(heading: string | undefined, cells: MedicineCells): string | null {
  if (heading !== undefined) {
    const text = heading.length > shownHeading ? `${heading.slice(0, shownHeading)}…` : heading;
    return `intertitre « ${text} » sur toute la largeur du tableau, pas un médicament`;
  }
  for (const [key, cell] of cells) {
    const refused = overlongCell(key, cell);
    if (refused !== null) return refused;
  }
  return null;
}
