// The one reading of a row that describes a medicine, for the medicine
// import and the stock sheet alike: the same cells give the same values and
// the same refusals, whichever import they come through. A blank cell says
// nothing; a filled one gives its field, or refuses its row with the reason.

import { readExpiryCell } from "./expiryCell";
import { cellText, emptyPackaging, twoWayNumber, unreadableDate, unreadableNumber } from "./leftOutRows";
import { importedFields, normalizeHeader, type ImportedFieldName, type NumberFieldName } from "./medicineColumns";
import { roundQuantity } from "./money";
import { readImportedCell, readImportedNumber, type ImportedReading } from "./numbers";
import { detailPerSub, subPerPurchase } from "./units";

export type RowCell = string | number | boolean | Date;

// A cell with the file's own header, for the messages.
export interface Cell {
  header: string;
  value: RowCell;
}

// A row's cells by normalised header; of two headers with one name, the
// rightmost.
export type MedicineCells = ReadonlyMap<string, Cell>;

export function medicineCells(row: Iterable<readonly [string, RowCell]>): MedicineCells {
  const cells = new Map<string, Cell>();
  for (const [header, value] of row) cells.set(normalizeHeader(header), { header, value });
  return cells;
}

// A cell that says nothing: absent, an empty or blank text, or false.
export function isBlankCell(value: unknown): boolean {
  return value === undefined || value === false || (typeof value === "string" && value.trim() === "");
}

const names = (field: ImportedFieldName): readonly string[] => importedFields[field].names;

function firstCell(cells: MedicineCells, field: ImportedFieldName, says: (value: RowCell) => boolean = (value) => !isBlankCell(value)) {
  for (const name of names(field)) {
    const cell = cells.get(name);
    if (cell !== undefined && says(cell.value)) return cell;
  }
  return undefined;
}

// A code or a name: the first cell that is not empty, 0 or false, trimmed; a
// text of spaces stops the search and gives an empty one.
export function rowIdentity(cells: MedicineCells): { code: string; name: string } {
  const identity = (field: "code" | "name") => {
    const found = firstCell(cells, field, (value) => value !== "" && value !== 0 && value !== false);
    return found === undefined ? "" : cellText(found.value).trim();
  };
  return { code: identity("code"), name: identity("name") };
}

export function hasIdentityColumns(cells: MedicineCells): boolean {
  return names("code").some((name) => cells.has(name)) && names("name").some((name) => cells.has(name));
}

// What the stored medicine says of its units: sold in whole units or in
// fractions, and its packaging. A new medicine is sold in whole units.
export interface StoredUnits {
  fractional_sale?: number | null;
  sub_per_purchase?: number | null;
  detail_per_sub?: number | null;
}

// The fields a row gives; `stock` is in detail units, worked out from a
// stock in purchase units with the row's packaging, else the stored one.
export type GivenField = Exclude<ImportedFieldName, "code" | "stock_packs">;
export type MedicineValues = Partial<Record<GivenField, string | number>>;

export type MedicineRowReading = { ok: true; values: MedicineValues } | { ok: false; reason: string };

const prescriptionWords = new Set(["oui", "yes", "1", "true", "obligatoire"]);

type Refusal = { reason: string };

// A quantity that reads two ways, settled by what the medicine counts. A
// medicine sold in whole units counts no thousandths of a unit, so its
// detail quantities and packaging read the mark as a thousands separator;
// a stock in boxes is settled only when one reading gives whole units. A
// medicine sold in fractions takes the comma as the decimal mark, and the
// point too where the app's export could have written it (it never writes
// a last 0): "12.125" L is 12,125, "2.900" L is refused.
function settled(read: Extract<ImportedReading, { state: "twoWays" }>, field: NumberFieldName, fractional: boolean, perPurchase: number): number | null {
  if (field === "stock_packs") {
    if (fractional) return null;
    return Number.isInteger(roundQuantity(read.decimal * perPurchase)) ? null : read.thousands;
  }
  if (!fractional) return read.thousands;
  if (read.mark === ",") return read.decimal;
  return Number.isInteger(roundQuantity(read.thousands / 10)) ? null : read.decimal;
}

class RowReader {
  refusal: Refusal | null = null;
  readonly values: MedicineValues = {};

  constructor(
    private readonly cells: MedicineCells,
    private readonly stored: StoredUnits | null,
  ) {}

  private refuse(reason: string): null {
    this.refusal ??= { reason };
    return null;
  }

  number(field: NumberFieldName, cell: Cell, perPurchase = 1): number | null {
    const kind = importedFields[field].number;
    if (kind === "amount") return readImportedNumber(cell.value, kind) ?? this.refuse(unreadableNumber(cell.value, cell.header));
    const read = readImportedCell(cell.value, kind);
    if (read.state === "value") return read.value;
    if (read.state === "unreadable") return this.refuse(unreadableNumber(cell.value, cell.header));
    const fractional = Number(this.stored?.fractional_sale ?? 0) === 1;
    return settled(read, field, fractional, perPurchase) ?? this.refuse(twoWayNumber(cell.value, cell.header, read.decimal, read.thousands));
  }

  // A packaging of 0 or less would store another stock than the file says.
  factor(field: "sub_per_purchase" | "detail_per_sub"): void {
    const cell = firstCell(this.cells, field);
    if (cell === undefined) return;
    const read = this.number(field, cell);
    if (read === null) return;
    if (read > 0) this.values[field] = read;
    else this.refuse(emptyPackaging(cell.value, cell.header));
  }

  stock(): void {
    const packs = firstCell(this.cells, "stock_packs");
    if (packs !== undefined) {
      const perPurchase =
        Number(this.values.sub_per_purchase ?? subPerPurchase(this.stored)) * Number(this.values.detail_per_sub ?? detailPerSub(this.stored));
      const read = this.number("stock_packs", packs, perPurchase);
      // Held to six decimals: 1,1 boxes of 3 are 3,3, not 3.3000000000000003.
      if (read !== null) this.values.stock = roundQuantity(read * perPurchase);
      return;
    }
    const detail = firstCell(this.cells, "stock");
    if (detail === undefined) return;
    const read = this.number("stock", detail);
    if (read !== null) this.values.stock = read;
  }

  plain(field: GivenField): void {
    if (field === "stock" || field === "sub_per_purchase" || field === "detail_per_sub") return;
    if (field === "prescription_required") {
      // A FALSE cell of the flag says "no".
      const cell = firstCell(this.cells, field, (value) => value === false || !isBlankCell(value));
      if (cell !== undefined) this.values[field] = prescriptionWords.has(cellText(cell.value).trim().toLowerCase()) ? 1 : 0;
      return;
    }
    const cell = firstCell(this.cells, field);
    if (cell === undefined) return;
    if (field === "expiry_date") {
      const day = readExpiryCell(cell.value);
      if (day === null) this.refuse(unreadableDate(cell.value, cell.header));
      else this.values[field] = day;
      return;
    }
    if (!isNumberField(field)) this.values[field] = cellText(cell.value);
    else {
      const read = this.number(field, cell);
      if (read !== null) this.values[field] = read;
    }
  }
}

function isNumberField(field: ImportedFieldName): field is NumberFieldName {
  return "number" in importedFields[field];
}

const givenFields = (Object.keys(importedFields) as ImportedFieldName[]).filter(
  (field): field is GivenField => field !== "code" && field !== "stock_packs",
);

// What a row with a code and a name gives of its medicine, or why it is
// refused: the first cell that cannot be read. `stored` is the medicine of
// its code, null for a new one.
export function readMedicineRow(cells: MedicineCells, stored: StoredUnits | null): MedicineRowReading {
  const reader = new RowReader(cells, stored);
  reader.factor("sub_per_purchase");
  reader.factor("detail_per_sub");
  reader.stock();
  for (const field of givenFields) reader.plain(field);
  if (reader.refusal !== null) return { ok: false, reason: reader.refusal.reason };
  return { ok: true, values: { ...reader.values, name: rowIdentity(cells).name } };
}
