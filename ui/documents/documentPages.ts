// How many pages a document will have, told before it is drawn: its rows
// taken as one line each, within a few pages of what a list of one-line rows
// gives; rows that wrap make more.
import type { DocumentRequest } from "./documentRegistry";
import { portraitColumns } from "./tableReport";

const pointMm = 25.4 / 72;
const tableMarginMm = 40 * pointMm;
// The lists' tables: 8 pt text, 5 pt padding above and below.
const rowMm = 8 * pointMm * 1.15 + 2 * 5 * pointMm;

// Body rows of one line on a page, under the head and above the foot.
function rowsPerPage(pageHeightMm: number): number {
  return Math.floor((pageHeightMm - 2 * tableMarginMm - 2 * rowMm) / rowMm);
}

const landscapeRows = rowsPerPage(210);
const portraitRows = rowsPerPage(297);

export function pagesBeforeDrawing(request: DocumentRequest): number {
  switch (request.name) {
    case "stockState":
      return Math.max(1, Math.ceil(request.args[0].length / landscapeRows));
    case "tableReport": {
      const [, columns, rows] = request.args;
      const perPage = columns.length > portraitColumns ? landscapeRows : portraitRows;
      return Math.max(1, Math.ceil(rows.length / perPage));
    }
    default:
      return 1;
  }
}
