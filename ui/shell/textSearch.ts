// A loaded list searched as the person types: the searched values of each
// row are joined and lower-cased once per load, so that a keystroke costs one
// substring test per row. Lower-casing follows the Unicode default mapping;
// accents are not folded and the typed text is not trimmed.

export interface TextIndex<Row> {
  readonly rows: readonly Row[];
  readonly folded: readonly string[];
}

// No typed text holds it, so no match runs from one value into the next.
const separator = "\u0000";

export function textIndex<Row>(rows: readonly Row[], searched: (row: Row) => readonly unknown[]): TextIndex<Row> {
  return {
    rows,
    folded: rows.map((row) => searched(row).map((value) => String(value ?? "")).join(separator).toLowerCase()),
  };
}

// The rows whose searched values contain the text, in their loaded order;
// every row for an empty text.
export function matchingRows<Row>(index: TextIndex<Row>, text: string): readonly Row[] {
  if (text === "") return index.rows;
  const wanted = text.toLowerCase();
  const found: Row[] = [];
  index.folded.forEach((folded, i) => {
    if (folded.includes(wanted)) found.push(index.rows[i]);
  });
  return found;
}
