// A supply's batch on the real host and a real database file.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { selectRows, writeBatch, writeOne } from "../db/access";
import { roundQuantity } from "../db/money";
import { startTestHost, type TestHost } from "../testing/host";
import type { ProductRow } from "./products";
import { blankPurchaseLine, linesKeepingExpiry, purchaseStatements, updatePurchaseLine, type PurchaseLine } from "./supply";

let host: TestHost;

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  await host.close();
});

// Boîte of 2 Plaquette of 10 Comprimé at 800 the box, 5 in stock.
async function storedProduct(code: string): Promise<ProductRow> {
  const { lastInsertId } = await writeOne(
    "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,purchase_price,stock,batch_number,expiry_date) " +
      "VALUES ($1,$2,'Boîte','Plaquette','Comprimé',2,10,800,5,'OLD','2030-01-31')",
    [code, `Produit ${code}`],
  );
  const [row] = await selectRows<ProductRow>("SELECT * FROM products WHERE id=$1", [lastInsertId]);
  return row;
}

function lineFor(products: ProductRow[], product: ProductRow, edits: [keyof PurchaseLine, string][]): PurchaseLine {
  let lines = updatePurchaseLine([blankPurchaseLine], 0, "product_id", String(product.id), products);
  for (const [field, value] of edits) lines = updatePurchaseLine(lines, 0, field, value, products);
  return lines[0];
}

const productState = async (id: number) =>
  (await selectRows("SELECT stock,purchase_price,batch_number,expiry_date FROM products WHERE id=$1", [id]))[0];

describe("a stored supply", () => {
  it("converts 5 Plaquette at 450 into 50 Comprimé, 900 the box, with batch and expiry", async () => {
    const product = await storedProduct("A-1");
    const line = lineFor([product], product, [["receive_key", "sub"], ["quantity", "5"], ["unit_price", "450"],
      ["batch_number", "LOT-NEW"], ["expiry_date", "2027-04-30"]]);
    const head = { reference: "ACH-T-1", supplierId: "2", date: "2026-02-01" };
    const results = await writeBatch(purchaseStatements(head, [line], [product]));

    expect(await selectRows("SELECT reference,supplier_id,date,total,paid FROM purchases WHERE id=$1", [results[0].lastInsertId])).toEqual([
      { reference: "ACH-T-1", supplier_id: 2, date: "2026-02-01", total: 2250, paid: 2250 },
    ]);
    expect(await selectRows("SELECT product_id,quantity,unit_price,purchase_unit,base_quantity,batch_number,expiry_date FROM purchase_items WHERE purchase_id=$1", [results[0].lastInsertId])).toEqual([
      { product_id: product.id, quantity: 5, unit_price: 450, purchase_unit: "Plaquette", base_quantity: 50, batch_number: "LOT-NEW", expiry_date: "2027-04-30" },
    ]);
    expect(await productState(product.id)).toEqual({ stock: 55, purchase_price: 900, batch_number: "LOT-NEW", expiry_date: "2027-04-30" });
    expect(await selectRows("SELECT type,quantity,reason,reference,date FROM stock_movements WHERE product_id=$1", [product.id])).toEqual([
      { type: "Entrée", quantity: 50, reason: "Approvisionnement : 5 Plaquette", reference: "ACH-T-1", date: "2026-02-01" },
    ]);
  });

  it("keeps batch and expiry when none is typed, and applies two lines in order", async () => {
    const product = await storedProduct("A-2");
    const detail = lineFor([product], product, [["receive_key", "detail"], ["quantity", "30"]]);
    const boxes = lineFor([product], product, [["quantity", "2"], ["unit_price", "850"]]);
    await writeBatch(purchaseStatements({ reference: "ACH-T-2", supplierId: "2", date: "2026-02-02" }, [detail, boxes], [product]));
    expect(await productState(product.id)).toEqual({ stock: 75, purchase_price: 850, batch_number: "OLD", expiry_date: "2030-01-31" });
  });

  it("keeps the stored purchase price when the pre-filled cost is left alone, cents and all", async () => {
    const product = await storedProduct("A-4");
    await writeOne("UPDATE products SET sub_per_purchase=3,purchase_price=6840.5 WHERE id=$1", [product.id]);
    const [stored] = await selectRows<ProductRow>("SELECT * FROM products WHERE id=$1", [product.id]);
    // 6 840,5 for 30 tablets: 228,02 a tablet when shown to the cent.
    const tablets = lineFor([stored], stored, [["receive_key", "detail"], ["quantity", "30"]]);
    expect(tablets.unit_price).toBe(228.02);
    await writeBatch(purchaseStatements({ reference: "ACH-T-4", supplierId: "2", date: "2026-02-04" }, [tablets], [stored]));
    expect(await productState(product.id)).toMatchObject({ stock: 35, purchase_price: 6840.5 });

    const typed = lineFor([stored], stored, [["unit_price", "6 840,50"], ["quantity", "1"]]);
    await writeBatch(purchaseStatements({ reference: "ACH-T-5", supplierId: "2", date: "2026-02-04" }, [typed], [stored]));
    expect(await productState(product.id)).toMatchObject({ stock: 65, purchase_price: 6840.5 });
  });

  it("stores nothing when a line's medicine no longer exists", async () => {
    const product = await storedProduct("A-3");
    const line = lineFor([product], product, [["quantity", "1"]]);
    await writeOne("DELETE FROM products WHERE id=$1", [product.id]);
    const failure = writeBatch(purchaseStatements({ reference: "ACH-T-3", supplierId: "2", date: "2026-02-03" }, [line], [product]));
    await expect(failure).rejects.toBe("L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");
    expect(await selectRows("SELECT id FROM purchases WHERE reference='ACH-T-3'")).toEqual([]);
    expect(await selectRows("SELECT id FROM stock_movements WHERE reference='ACH-T-3'")).toEqual([]);
  });

  // The oldest units expire first: a later expiry does not hide units that
  // expire sooner while some of them remain.
  it.each<[string, number, string | null, string, string, string, string, string, boolean]>([
    ["a later expiry with stock left keeps the stored one", 5, "2027-04-30", "LOT-B", "2028-09-30",
      "OLD", "2027-04-30", " — nouveau lot LOT-B, péremption 30/09/2028", true],
    ["a later expiry without a batch number", 5, "2027-04-30", "", "2028-09-30",
      "OLD", "2027-04-30", " — nouveau lot, péremption 30/09/2028", true],
    ["a later expiry with no stock left", 0, "2027-04-30", "LOT-B", "2028-09-30", "LOT-B", "2028-09-30", "", false],
    ["a later expiry with less than a millionth left", 0.0000004, "2027-04-30", "LOT-B", "2028-09-30",
      "LOT-B", "2028-09-30", "", false],
    ["an earlier expiry", 5, "2027-04-30", "LOT-B", "2026-12-31", "LOT-B", "2026-12-31", "", false],
    ["the same expiry", 5, "2027-04-30", "LOT-B", "2027-04-30", "LOT-B", "2027-04-30", "", false],
    ["no stored expiry", 5, "", "LOT-B", "2028-09-30", "LOT-B", "2028-09-30", "", false],
    ["a stored expiry of NULL", 5, null, "LOT-B", "2028-09-30", "LOT-B", "2028-09-30", "", false],
    ["a batch number without an expiry", 5, "2027-04-30", "LOT-B", "", "LOT-B", "2027-04-30", "", false],
    ["neither", 5, "2027-04-30", "", "", "OLD", "2027-04-30", "", false],
  ])("%s", async (caseName, stock, storedExpiry, batch, expiry, keptBatch, keptExpiry, reasonTail, kept) => {
    const product = await storedProduct(`EXP-${caseName}`);
    await writeOne("UPDATE products SET stock=$1,expiry_date=$2 WHERE id=$3", [stock, storedExpiry, product.id]);
    const line = lineFor([product], product, [["quantity", "2"], ["batch_number", batch], ["expiry_date", expiry]]);
    const reference = `ACH-EXP-${product.id}`;
    const results = await writeBatch(purchaseStatements({ reference, supplierId: "2", date: "2026-03-01" }, [line], [product]));

    expect(await productState(product.id)).toEqual({
      stock: roundQuantity(stock + 40), purchase_price: 800, batch_number: keptBatch, expiry_date: keptExpiry,
    });
    expect(await selectRows("SELECT quantity,reason FROM stock_movements WHERE reference=$1", [reference])).toEqual([
      { quantity: 40, reason: `Approvisionnement : 2 Boîte${reasonTail}` },
    ]);
    expect(linesKeepingExpiry([line], results)).toEqual(kept ? [line] : []);
  });
});
