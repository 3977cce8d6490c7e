// The rows of the first table of a document, gathered as its markup is read
// start to end rather than from a built copy of the document. A row's cells
// are every cell inside it and a cell's text everything inside it, nested
// tables included, as a browser's document gives them; the bounds of an
// import stop the reading as soon as they are passed.

import {
  importCellLimit,
  importRowLimit,
  tableTextLimitMb,
  tooManyCellsText,
  tooManyRowsText,
  tooMuchContentText,
} from "../db/importBounds";

interface Cell {
  text: string;
  // Left out of the table, with all it holds (a merged cell's continuation).
  dropped: boolean;
}

interface Row {
  cells: Cell[];
  // Left out with all it holds (a deleted row).
  dropped: boolean;
  // The grid column of its next cell.
  column: number;
}

// One table open inside the first (itself included).
interface Frame {
  row: Row | null;
  cell: Cell | null;
  // Grid columns that have had a cell, for merged cells below them.
  columns: Set<number>;
}

export class FirstTable {
  private readonly rows: Row[] = [];
  private readonly frames: Frame[] = [];
  private rowCount = 0;
  private cellCount = 0;
  private textLength = 0;
  finished = false;

  get open(): boolean {
    return this.frames.length > 0;
  }

  // Whether what is read now lies inside something left out.
  private hidden(): boolean {
    return this.frames.some(({ row, cell }) => row?.dropped === true || cell?.dropped === true);
  }

  private get frame(): Frame | undefined {
    return this.frames[this.frames.length - 1];
  }

  openTable(): void {
    if (this.finished) return;
    this.frames.push({ row: null, cell: null, columns: new Set() });
  }

  closeTable(): void {
    if (!this.frames.pop()) return;
    if (this.frames.length === 0) this.finished = true;
  }

  openRow(): void {
    const frame = this.frame;
    if (!frame) return;
    this.closeRow();
    const row: Row = { cells: [], dropped: this.hidden(), column: 0 };
    frame.row = row;
    this.rows.push(row);
    if (!row.dropped) this.rowCount += 1;
    if (this.rowCount > importRowLimit + 1) throw new Error(tooManyRowsText());
  }

  dropRow(): void {
    const row = this.frame?.row;
    if (!row || row.dropped) return;
    row.dropped = true;
    this.rowCount -= 1;
  }

  closeRow(): void {
    const frame = this.frame;
    if (!frame) return;
    this.closeCell();
    frame.row = null;
  }

  // A cell that spans `span` grid columns; one that continues a merge from
  // the cell above it is left out.
  openCell(span = 1, continuesMerge = false): void {
    const frame = this.frame;
    if (!frame) return;
    this.closeCell();
    if (!frame.row) this.openRow();
    const row = frame.row;
    if (!row) return;
    const dropped = this.hidden() || (continuesMerge && frame.columns.has(row.column));
    if (!continuesMerge || !frame.columns.has(row.column)) frame.columns.add(row.column);
    row.column += span;
    const cell: Cell = { text: "", dropped };
    if (!dropped) {
      for (const open of this.frames) open.row?.cells.push(cell);
      this.cellCount += 1;
      if (this.cellCount > importCellLimit) throw new Error(tooManyCellsText());
    }
    frame.cell = cell;
  }

  closeCell(): void {
    const frame = this.frame;
    if (frame) frame.cell = null;
  }

  text(text: string): void {
    if (!this.open || this.hidden()) return;
    this.textLength += text.length;
    if (this.textLength > tableTextLimitMb * 1024 * 1024) throw new Error(tooMuchContentText(this.textLength, tableTextLimitMb));
    // A piece of the markup's text shares the whole chunk it was cut from;
    // joined to a character and cut again, it holds its own copy, so that
    // the cells do not keep the whole document.
    const own = ` ${text}`.slice(1);
    for (const { cell } of this.frames) if (cell) cell.text += own;
  }

  // Each kept row's cell texts, trimmed.
  lines(): string[][] {
    return this.rows.filter((row) => !row.dropped).map((row) => row.cells.map((cell) => cell.text.trim()));
  }
}
