// The SQL service's answer to a read, turned into the rows callers get. The
// service sends the result column by column (src/shell/services/
// sql_column_json.hpp), each column in one of three forms that the page
// decodes without parsing a JSON value per cell:
//   {k: values, i: text}  few distinct values: row r's value is the one of k
//                         at the place its key gives, a character of i (its
//                         place in keyAlphabet) or two past keyAlphabet's
//                         size (the first counting keyAlphabet's size each);
//   {j: text, n: rows}    texts joined by DEL, the rows listed in n being null;
//   {v: values}           one value per row.

export type SqlValue = string | number | null;
export type SqlRow = Record<string, SqlValue>;

type SqlColumn = { k: SqlValue[]; i: string } | { j: string; n: number[] } | { v: SqlValue[] };

interface SqlRowsAnswer {
  columns: string[];
  count: number;
  data: SqlColumn[];
}

const keyAlphabet = " !#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";
const keyPlace = new Uint8Array(128);
for (let place = 0; place < keyAlphabet.length; place++) keyPlace[keyAlphabet.charCodeAt(place)] = place;

function unreadable(): Error {
  return new Error("Réponse illisible du service SQL.");
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

function columnValues(column: unknown, count: number): SqlValue[] {
  if (!isObject(column)) throw unreadable();
  let values: SqlValue[];
  if (Array.isArray(column.v)) {
    values = column.v;
  } else if (Array.isArray(column.k) && typeof column.i === "string") {
    const { k: keys, i: picks } = column as { k: SqlValue[]; i: string };
    const width = keys.length <= keyAlphabet.length ? 1 : 2;
    if (picks.length !== count * width) throw unreadable();
    values = new Array(count);
    if (width === 1) {
      for (let row = 0; row < count; row++) values[row] = keys[keyPlace[picks.charCodeAt(row)]];
    } else {
      for (let row = 0, at = 0; row < count; row++, at += 2) {
        values[row] = keys[keyPlace[picks.charCodeAt(at)] * keyAlphabet.length + keyPlace[picks.charCodeAt(at + 1)]];
      }
    }
  } else if (typeof column.j === "string" && Array.isArray(column.n)) {
    values = count === 0 ? [] : column.j.split("\x7f");
    for (const row of column.n as number[]) values[row] = null;
  } else {
    throw unreadable();
  }
  if (values.length !== count) throw unreadable();
  return values;
}

// Each row as an object from column name to value, keys in result order.
export function rowObjects(answer: unknown): SqlRow[] {
  if (!isObject(answer) || !Array.isArray(answer.columns) || !Array.isArray(answer.data)) throw unreadable();
  const { columns, count, data } = answer as unknown as SqlRowsAnswer;
  if (typeof count !== "number" || data.length !== columns.length) throw unreadable();
  const values = data.map((column) => columnValues(column, count));
  const rows: SqlRow[] = new Array(count);
  for (let row = 0; row < count; row++) {
    const object: SqlRow = {};
    for (let column = 0; column < columns.length; column++) object[columns[column]] = values[column][row];
    rows[row] = object;
  }
  return rows;
}
