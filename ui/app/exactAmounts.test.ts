// Fractional stock and amounts with cents, through the counter's and the
// supply's own rules, on the real host and a real database file: the last
// fraction of a product sells, stock always equals its movements, and a debt
// with cents can be settled.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { selectRows, writeBatch, writeOne } from "../db/access";
import { roundQuantity } from "../db/money";
import { saleFormats, type SaleFormatKey } from "../db/units";
import { startTestHost, type TestHost } from "../testing/host";
import { openDebtsSql, startDebtPayment, type OpenDebt } from "../stock/debtRules";
import { savePayment } from "../stock/accountingData";
import { boundText } from "../shell/controls/numberRules";
import { addToCart, cartRefusal, quantityBounds, setCartQuantity, type CartLine } from "../sales/cart";
import { saleTotals, type PaymentFields } from "../sales/payment";
import type { ProductRow } from "../sales/products";
import { saleRecord } from "../sales/saleBatch";
import { recordSale } from "../sales/salesData";
import { blankPurchaseLine, purchaseStatements, updatePurchaseLine } from "../sales/supply";

let host: TestHost;
let customerId: number;

beforeAll(async () => {
  host = await startTestHost();
  customerId = (await writeOne("INSERT INTO customers(name) VALUES ('Rasoa Cents')")).lastInsertId;
});

afterAll(async () => {
  await host.close();
});

interface Packaging {
  subPerPurchase: number;
  detailPerSub: number;
  salePrice: number;
  stock: number;
}

async function storedProduct(code: string, packaging: Packaging): Promise<number> {
  const { lastInsertId } = await writeOne(
    "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,sale_price,purchase_price,stock,fractional_sale) " +
      "VALUES ($1,$2,'Boîte','Plaquette','Comprimé',$3,$4,$5,1000,$6,1)",
    [code, `Produit ${code}`, packaging.subPerPurchase, packaging.detailPerSub, packaging.salePrice, packaging.stock],
  );
  return lastInsertId;
}

async function productRow(id: number): Promise<ProductRow> {
  const [row] = await selectRows<ProductRow>("SELECT * FROM products WHERE id=$1", [id]);
  return row;
}

function formatOf(product: ProductRow, key: SaleFormatKey) {
  const format = saleFormats(product).find((candidate) => candidate.key === key);
  if (!format) throw new Error(`no format ${key}`);
  return format;
}

// One line as the seller builds it: a click on the format, then the quantity
// typed; a quantity beyond the stock left is typed again as the stock shown.
function lineOf(product: ProductRow, key: SaleFormatKey, typed: string): CartLine[] {
  const lineKey = `${product.id}-${key}`;
  const cart = setCartQuantity(addToCart([], product, formatOf(product, key)).cart, lineKey, typed);
  const { upper } = quantityBounds(cart, cart[0]);
  const sold = cart[0].qty > upper ? setCartQuantity(cart, lineKey, boundText(upper)) : cart;
  expect(cartRefusal(sold)).toBeNull();
  return sold;
}

let saleCount = 0;

async function sell(cart: CartLine[], fields: Partial<PaymentFields> = {}, customer = ""): Promise<number> {
  saleCount += 1;
  const totals = saleTotals(cart, { discountInput: "0", receivedInput: "", paymentMethod: "Espèces", ...fields });
  const sale = saleRecord(totals, {
    reference: `VTE-X-${saleCount}`,
    date: "2026-03-14",
    selectedCustomerId: customer,
    paymentMethod: fields.paymentMethod ?? "Espèces",
  });
  return recordSale(sale, cart);
}

const stockOf = async (id: number) => (await productRow(id)).stock;

describe("a Boîte of 7 Plaquette of 3 Comprimé", () => {
  it("sells from 21 down to exactly 0 in mixed levels", async () => {
    const id = await storedProduct("FRAC-21", { subPerPurchase: 7, detailPerSub: 3, salePrice: 100, stock: 21 });
    const steps: [SaleFormatKey, string, number][] = [
      // A box can be taken only while a whole box is in stock.
      ["purchase", "0,3", 14.7],
      ["sub", "0,1", 14.4],
      ["sub", "0,2", 13.8],
      ["detail", "0,1", 13.7],
      ["sub", "4", 1.7],
      ["detail", "0,7", 1],
      // More than is left: typed again as the stock shown, the last tablet sells.
      ["detail", "5", 0],
    ];
    for (const [key, typed, left] of steps) {
      await sell(lineOf(await productRow(id), key, typed));
      expect(await stockOf(id), `${typed} ${key}`).toBe(left);
    }
    expect(await selectRows("SELECT id FROM products WHERE active=1 AND stock>0 AND id=$1", [id])).toEqual([]);
    const [moved] = await selectRows<{ sum: number }>("SELECT ROUND(SUM(quantity),6) AS sum FROM stock_movements WHERE product_id=$1", [id]);
    expect(moved.sum).toBe(-21);
  });
});

// A small deterministic generator, so a failure can be replayed.
function generator(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe("1,000 random fractional sales and supplies", () => {
  it("leave every stock equal to the sum of its movements, at six decimals", async () => {
    const random = generator(20261217);
    const packagings: Packaging[] = [
      { subPerPurchase: 7, detailPerSub: 3, salePrice: 33.33, stock: 0 },
      { subPerPurchase: 2, detailPerSub: 10, salePrice: 150, stock: 0 },
      { subPerPurchase: 4, detailPerSub: 2.5, salePrice: 0.7, stock: 0 },
      { subPerPurchase: 3, detailPerSub: 0.1, salePrice: 1200, stock: 0 },
    ];
    const ids = await Promise.all(packagings.map((packaging, index) => storedProduct(`RND-${index}`, packaging)));
    const keys: SaleFormatKey[] = ["detail", "sub", "purchase"];
    const cents = (upTo: number) => (Math.floor(random() * upTo * 100) + 1) / 100;
    const typed = (value: number) => String(value).replace(".", ",");

    for (let step = 0; step < 1000; step += 1) {
      const product = await productRow(ids[Math.floor(random() * ids.length)]);
      const key = keys[Math.floor(random() * keys.length)];
      if (random() < 0.55) {
        let lines = updatePurchaseLine([blankPurchaseLine], 0, "product_id", String(product.id), [product]);
        lines = updatePurchaseLine(lines, 0, "receive_key", key, [product]);
        lines = updatePurchaseLine(lines, 0, "quantity", typed(cents(3)), [product]);
        const head = { reference: `ACH-RND-${step}`, supplierId: "1", date: "2026-03-14" };
        await writeBatch(purchaseStatements(head, lines, [product]));
      } else if (formatOf(product, key).factor <= product.stock) {
        await sell(lineOf(product, key, typed(cents(2))));
      }
    }

    const rows = await selectRows<{ stock: number; moved: number }>(
      "SELECT p.stock, (SELECT ROUND(SUM(m.quantity),6) FROM stock_movements m WHERE m.product_id=p.id) AS moved " +
        "FROM products p WHERE p.code LIKE 'RND-%'",
    );
    expect(rows).toHaveLength(4);
    const [moves] = await selectRows<{ sales: number; supplies: number }>(
      "SELECT SUM(type='Sortie') AS sales, SUM(type='Entrée') AS supplies FROM stock_movements m " +
        "JOIN products p ON p.id=m.product_id WHERE p.code LIKE 'RND-%'",
    );
    expect(moves.sales + moves.supplies).toBeGreaterThan(900);
    expect(moves.sales).toBeGreaterThan(300);
    for (const { stock, moved } of rows) {
      expect(stock).toBe(moved);
      expect(stock).toBe(roundQuantity(stock));
      expect(stock).toBeGreaterThanOrEqual(0);
    }
  });
});

describe("amounts with cents", () => {
  const debtOf = async (saleId: number) => {
    const debts = await selectRows<OpenDebt>(openDebtsSql);
    const debt = debts.find((row) => row.debt_source === "sale" && row.id === saleId);
    if (!debt) throw new Error(`no open debt for sale ${saleId}`);
    return debt;
  };
  const saleRow = async (saleId: number) =>
    (await selectRows("SELECT subtotal,discount,total,paid,status FROM sales WHERE id=$1", [saleId]))[0];

  it.each([
    ["999,90 with 333,30 paid at the counter", 333.3, 3, "Espèces", "333,30", 999.9, 333.3],
    ["1.000,50 on credit", 1000.5, 1, "Crédit (dette)", "0", 1000.5, 0],
  ])("%s is stored to the cent, and its remainder paid ends it “Payée”", async (_case, price, units, method, received, total, paid) => {
    const id = await storedProduct(`CENTS-${total}`, { subPerPurchase: 1, detailPerSub: 1, salePrice: price, stock: 10 });
    const cart = lineOf(await productRow(id), "detail", String(units));
    const saleId = await sell(cart, { paymentMethod: method, receivedInput: received }, String(customerId));
    expect(await saleRow(saleId)).toEqual({ subtotal: total, discount: 0, total, paid, status: "Crédit" });

    const outcome = await savePayment(startDebtPayment(await debtOf(saleId), "2026-03-20"));
    expect(outcome).toEqual({ kind: "stored", message: "Paiement du crédit enregistré." });
    expect(await saleRow(saleId)).toEqual({ subtotal: total, discount: 0, total, paid: total, status: "Payée" });
  });

  it.each([
    ["a negative discount, stored as 0", "-500", 0, 200],
    ["a discount above the subtotal, stored as the subtotal", "99 999", 200, 0],
    ["a discount with cents", "0,5", 0.5, 199.5],
  ])("%s", async (_case, discountInput, discount, total) => {
    const id = await storedProduct(`DISC-${discountInput}`, { subPerPurchase: 1, detailPerSub: 1, salePrice: 200, stock: 10 });
    const saleId = await sell(lineOf(await productRow(id), "detail", "1"), { discountInput });
    expect(await saleRow(saleId)).toEqual({ subtotal: 200, discount, total, paid: total, status: "Payée" });
  });
});
