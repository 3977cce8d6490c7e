// The first table of a document, gathered as its markup is read start to
// end rather than from a built copy of the document, and read on its grid:
// a cell merged across columns or down rows covers every grid column and
// row it spans, so each later cell keeps its own column. The header row's
// cells name the columns; a data row gives each header the cell under it,
// and a cell merged across several headers gives its text to the first of
// them only. A cell merged down reads as its text on every row it covers. A
// row that is one cell across the whole table is a heading. A table inside
// a cell adds its text to that cell and no row. The bounds of an import
// stop the reading as soon as they are passed.

import {
  importCellLimit,
  importRowLimit,
  tableTextLimitMb,
  tooManyCellsText,
  tooManyRowsText,
  tooMuchContentText,
} from "./importBounds";

interface Cell {
  text: string;
}

// A cell where it stands on the grid: its first column and how many it spans.
interface Placed {
  start: number;
  span: number;
  cell: Cell;
}

interface Row {
  placed: Placed[];
  // Left out with all it holds (a deleted row).
  dropped: boolean;
  // The grid column of its next cell.
  column: number;
}

// A cell merged down: the columns it covers and, for a row span, how many
// rows below it still cover (a Word merge goes on while cells continue it).
interface Downward {
  placed: Placed;
  rowsLeft: number;
}

export interface TableLines {
  head: string[];
  // The table's line that holds the headers, counted from 1.
  headLine: number;
  // Every later line in order, each at its place.
  body: string[][];
  // The lines of `body`, by index, that are headings.
  headings: number[];
}

export type CellMerge = { kind: "none" } | { kind: "rows"; count: number } | { kind: "restart" } | { kind: "continue" };

function unplaceableText(line: number): string {
  return (
    `Ligne ${line} du tableau : ses cases ne tombent pas sous les colonnes de l’en-tête (cases fusionnées ou découpées autrement). ` +
    "Alignez ses cases sur celles de l’en-tête dans le document, puis importez-le de nouveau."
  );
}

const trimmed = (cell: Cell) => cell.text.trim();

export class FirstTable {
  private readonly rows: Row[] = [];
  private depth = 0;
  private row: Row | null = null;
  private cell: Cell | null = null;
  private downward = new Map<number, Downward>();
  private rowCount = 0;
  private cellCount = 0;
  private textLength = 0;
  finished = false;

  get open(): boolean {
    return this.depth > 0;
  }

  openTable(): void {
    if (this.finished) return;
    this.depth += 1;
    if (this.depth > 1) this.separate();
  }

  closeTable(): void {
    if (this.depth === 0) return;
    this.depth -= 1;
    if (this.depth > 0) return;
    this.closeRow();
    this.finished = true;
  }

  openRow(): void {
    if (this.depth !== 1) return;
    this.closeRow();
    const row: Row = { placed: [], dropped: false, column: 0 };
    this.row = row;
    this.rows.push(row);
    this.rowCount += 1;
    if (this.rowCount > importRowLimit + 1) throw new Error(tooManyRowsText());
  }

  // Grid columns left empty before the row's first cell.
  skipColumns(count: number): void {
    if (this.depth === 1 && this.row) this.row.column += count;
  }

  dropRow(): void {
    const row = this.row;
    if (this.depth !== 1 || !row || row.dropped) return;
    row.dropped = true;
    this.rowCount -= 1;
  }

  closeRow(): void {
    if (this.depth !== 1 || !this.row) return;
    this.closeCell();
    this.coverFrom(this.row);
    for (const [column, down] of this.downward) if (down.rowsLeft <= 0) this.downward.delete(column);
    this.row = null;
  }

  // Cells merged down over rows from above take their columns in this row
  // (a Word merge instead writes its continuing cells).
  private coverFrom(row: Row): void {
    for (;;) {
      const down = this.downward.get(row.column);
      if (!down || down.rowsLeft === Infinity || down.rowsLeft <= 0) return;
      row.placed.push({ start: row.column, span: down.placed.span, cell: down.placed.cell });
      down.rowsLeft -= 1;
      row.column += down.placed.span;
    }
  }

  // A cell of `span` grid columns; `merge` says how it is merged down.
  openCell(span: number, merge: CellMerge): void {
    if (this.depth > 1) {
      this.separate();
      return;
    }
    if (this.depth === 0) return;
    this.closeCell();
    if (!this.row) this.openRow();
    const row = this.row;
    if (!row) return;
    this.coverFrom(row);
    const start = row.column;
    row.column += span;
    const above = this.downward.get(start);
    const continued = merge.kind === "continue" && above?.rowsLeft === Infinity ? above.placed.cell : null;
    const cell: Cell = continued ?? { text: "" };
    const placed = { start, span, cell };
    if (merge.kind === "rows" && merge.count > 1) this.downward.set(start, { placed, rowsLeft: merge.count - 1 });
    else if (merge.kind === "restart") this.downward.set(start, { placed, rowsLeft: Infinity });
    else if (merge.kind !== "continue" && above?.rowsLeft === Infinity) this.downward.delete(start);
    row.placed.push(placed);
    // A continuation's own text is hidden behind the cell it continues.
    this.cell = continued === null ? cell : null;
    this.cellCount += 1;
    if (this.cellCount > importCellLimit) throw new Error(tooManyCellsText());
  }

  closeCell(): void {
    if (this.depth === 1) this.cell = null;
  }

  text(text: string): void {
    if (!this.cell || this.row?.dropped) return;
    this.textLength += text.length;
    if (this.textLength > tableTextLimitMb * 1024 * 1024) throw new Error(tooMuchContentText(this.textLength, tableTextLimitMb));
    // A piece of the markup's text shares the whole chunk it was cut from;
    // joined to a character and cut again, it holds its own copy, so that
    // the cells do not keep the whole document.
    this.cell.text += ` ${text}`.slice(1);
  }

  // A line break, a paragraph or a nested cell's edge: shown as a space.
  separate(): void {
    const cell = this.cell;
    if (cell && cell.text !== "" && !/\s$/.test(cell.text)) this.text(" ");
  }

  // The header row's texts, then each later row's texts under them; a
  // deleted row and one that repeats the header hold no row and stay empty,
  // so that every row keeps its line. A row whose cells cannot stand under
  // the header's cells is refused with its line.
  lines(): TableLines {
    const first = this.rows.findIndex((row) => !row.dropped);
    if (first === -1) return { head: [], headLine: 1, body: [], headings: [] };
    const columns = this.rows[first].placed.map(({ start, span }) => ({ start, end: start + span }));
    const head = this.rows[first].placed.map(({ cell }) => trimmed(cell));
    const body: string[][] = [];
    const headings: number[] = [];
    for (let i = first + 1; i < this.rows.length; i++) {
      const row = this.rows[i];
      const given = new Set<Placed>();
      const cells = row.dropped ? [] : columns.map((column) => underColumn(row.placed, column, i + 1, given));
      const repeatsHead = cells.every((text, j) => text === head[j]);
      if (!repeatsHead && cells[0] !== "" && isHeading(row.placed, columns)) headings.push(body.length);
      body.push(repeatsHead ? [] : cells);
    }
    return { head, headLine: first + 1, body, headings };
  }
}

// A row whose one cell spans every header column (of two or more).
function isHeading(placed: readonly Placed[], columns: readonly Column[]): boolean {
  const first = columns[0].start;
  const last = columns[columns.length - 1].end;
  const within = placed.filter(({ start, span }) => start < last && start + span > first);
  return columns.length > 1 && within.length === 1 && within[0].start <= first && within[0].start + within[0].span >= last;
}

interface Column {
  start: number;
  end: number;
}

// The text under one header column: a cell that covers the column whole
// gives its text, as does the one cell with text inside it, unless it gave
// it to a column before (`given`, the row's cells that did); a cell with
// text that sticks out of it without covering it, or two cells with text
// inside it, cannot be placed.
function underColumn(placed: readonly Placed[], column: Column, line: number, given: Set<Placed>): string {
  const texts: string[] = [];
  for (const cell of placed) {
    const { start, span } = cell;
    const end = start + span;
    if (end <= column.start || start >= column.end || given.has(cell)) continue;
    const text = trimmed(cell.cell);
    if (start <= column.start && end >= column.end) {
      given.add(cell);
      return text;
    }
    if (text === "") continue;
    if (start < column.start || end > column.end) throw new Error(unplaceableText(line));
    texts.push(text);
  }
  if (texts.length > 1) throw new Error(unplaceableText(line));
  return texts[0] ?? "";
}
