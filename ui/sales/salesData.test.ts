// The sale's batch on the real host and a real database file.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { selectRows, writeOne } from "../db/access";
import { saleFormats } from "../db/units";
import { startTestHost, type TestHost } from "../testing/host";
import { addToCart, setCartQuantity, type CartLine } from "./cart";
import { saleTotals } from "./payment";
import type { ProductRow } from "./products";
import { saleRecord } from "./saleBatch";
import { recordSale } from "./salesData";

const changedData = "L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.";
let host: TestHost;

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  await host.close();
});

async function storedProduct(code: string, stock: number): Promise<ProductRow> {
  const { lastInsertId } = await writeOne(
    "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,sale_price,sale_price_sub,stock) " +
      "VALUES ($1,$2,'Boîte','Plaquette','Comprimé',2,10,150,1500,$3)",
    [code, `Produit ${code}`, stock],
  );
  const [row] = await selectRows<ProductRow>("SELECT * FROM products WHERE id=$1", [lastInsertId]);
  return row;
}

// One blister of 10 and 5 tablets of the product, as the counter builds them.
function blisterAndFive(product: ProductRow): CartLine[] {
  const [tablet, blister] = saleFormats(product);
  const cart = addToCart(addToCart([], product, blister).cart, product, tablet).cart;
  return setCartQuantity(cart, `${product.id}-detail`, "5");
}

function saleOf(cart: CartLine[], reference: string, receivedInput = "", customer = "") {
  const totals = saleTotals(cart, { discountInput: "0", receivedInput, paymentMethod: "Espèces" });
  return saleRecord(totals, { reference, date: "2026-03-14", selectedCustomerId: customer, paymentMethod: "Espèces" });
}

const stockOf = async (id: number) => (await selectRows<{ stock: number }>("SELECT stock FROM products WHERE id=$1", [id]))[0].stock;
const countOf = async (sql: string, params: unknown[]) => (await selectRows<{ n: number }>(sql, params))[0].n;

describe("recordSale", () => {
  it("stores the sale, its lines, the decrements and the movements", async () => {
    const product = await storedProduct("S-OK", 20);
    const cart = blisterAndFive(product);
    const saleId = await recordSale(saleOf(cart, "VTE-T-OK", "2000", "4"), cart);

    const [sale] = await selectRows("SELECT reference,customer_id,date,subtotal,discount,total,paid,payment_method,status FROM sales WHERE id=$1", [saleId]);
    expect(sale).toEqual({ reference: "VTE-T-OK", customer_id: 4, date: "2026-03-14", subtotal: 2250, discount: 0, total: 2250,
      paid: 2000, payment_method: "Espèces", status: "Crédit" });
    expect(await selectRows("SELECT product_id,product_name,quantity,sale_unit,base_quantity,unit_price,total FROM sale_items WHERE sale_id=$1 ORDER BY id", [saleId])).toEqual([
      { product_id: product.id, product_name: "Produit S-OK", quantity: 1, sale_unit: "Plaquette", base_quantity: 10, unit_price: 1500, total: 1500 },
      { product_id: product.id, product_name: "Produit S-OK", quantity: 5, sale_unit: "Comprimé", base_quantity: 5, unit_price: 150, total: 750 },
    ]);
    expect(await stockOf(product.id)).toBe(5);
    expect(await selectRows("SELECT type,quantity,reason,reference,date FROM stock_movements WHERE product_id=$1 ORDER BY id", [product.id])).toEqual([
      { type: "Sortie", quantity: -10, reason: "Vente de 1 Plaquette", reference: "VTE-T-OK", date: "2026-03-14" },
      { type: "Sortie", quantity: -5, reason: "Vente de 5 Comprimé", reference: "VTE-T-OK", date: "2026-03-14" },
    ]);
  });

  it.each([
    ["12: each line passes the re-read, the second decrement is refused", 12, changedData],
    ["8: the re-read refuses first", 8, "Stock insuffisant pour Produit S-8"],
  ])("with the stock fallen to %s, and stores nothing", async (caseName, stockNow, message) => {
    const product = await storedProduct(`S-${stockNow}`, 20);
    const cart = blisterAndFive(product);
    await writeOne("UPDATE products SET stock=$1 WHERE id=$2", [stockNow, product.id]);
    const reference = `VTE-T-${stockNow}`;

    const failure = await recordSale(saleOf(cart, reference), cart).then(() => "stored", (error: unknown) => error);
    expect(failure instanceof Error ? failure.message : failure, caseName).toBe(message);
    expect(await stockOf(product.id)).toBe(stockNow);
    expect(await countOf("SELECT COUNT(*) AS n FROM sales WHERE reference=$1", [reference])).toBe(0);
    expect(await countOf("SELECT COUNT(*) AS n FROM sale_items WHERE product_id=$1", [product.id])).toBe(0);
    expect(await countOf("SELECT COUNT(*) AS n FROM stock_movements WHERE product_id=$1", [product.id])).toBe(0);
  });

  it("compares stock at six decimals: a hair below 10 sells 10 and leaves exactly 0", async () => {
    const product = await storedProduct("S-HAIR", 10 - 5e-10);
    const [tablet] = saleFormats(product);
    let cart: CartLine[] = [];
    for (let click = 0; click < 10; click += 1) cart = addToCart(cart, product, tablet).cart;
    expect(cart[0].qty).toBe(10);
    await recordSale(saleOf(cart, "VTE-T-HAIR"), cart);
    expect(await stockOf(product.id)).toBe(0);
  });
});
