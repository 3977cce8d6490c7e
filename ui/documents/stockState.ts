// The state of the stock as an A4 landscape list.
import { compactTableTop, drawCompactBand } from "./compactBand";
import { stockStateFileName } from "./fileNames";
import { createDocument } from "./pdfDocument";
import { savePdf } from "./savePdf";
import type { DocumentSettings } from "./settingsText";
import { stockStateColumns, stockStateFoot, stockStateRightColumns, stockStateRow, type StockProduct } from "./stockStateRows";
import { drawTable } from "./table";

export async function printStockState(
  products: readonly StockProduct[],
  settings?: DocumentSettings,
  title = "ÉTAT DU STOCK",
): Promise<string | null> {
  const document = await createDocument({ format: "a4", orientation: "landscape" });
  drawCompactBand(document, settings, title, 15);
  drawTable(document, {
    startY: compactTableTop,
    head: [[...stockStateColumns]],
    body: products.map(stockStateRow),
    foot: [stockStateFoot(products)],
    fontSize: 8,
    columnAlign: stockStateRightColumns,
  });
  return savePdf(document, stockStateFileName());
}
