// The stock movements of an import: every stock it changes on a known
// medicine is traced, so that the stock stays the start plus its movements.

import type { SqlStatement } from "./access";
import { makeReference, todayIso } from "./format";

// One import's movements share a reference and a day.
export interface ImportMovement {
  reference: string;
  today: string;
}

export function newImportMovement(): ImportMovement {
  return { reference: makeReference("AJS"), today: todayIso() };
}

// An adjustment of the exact difference from the stock stored when the batch
// runs, and nothing when that stock is already the new one. It goes just
// before the update that sets the stock, which it reads.
export function stockDifferenceMovement(code: string, stock: unknown, reason: string, { reference, today }: ImportMovement): SqlStatement {
  return {
    sql:
      "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date) " +
      "SELECT id,$1,ROUND($2-stock,6),$3,$4,$5 FROM products WHERE code=$6 AND stock<>$7",
    params: ["Ajustement", stock, reason, reference, today, code, stock],
  };
}
