import { afterEach, describe, expect, it } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import { freshLayer, recordCalls } from "./testing/dataHelpers";

let host: TestHost | undefined;

afterEach(async () => {
  globalThis.__ZANVEK__ = undefined;
  if (host) await host.close();
  host = undefined;
});

const insertCustomer = "INSERT INTO customers(name) VALUES ($1)";
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

describe("the write queue", () => {
  it("runs tasks one at a time in call order, whatever their length", async () => {
    const layer = await freshLayer();
    const log: string[] = [];
    const task = (name: string, ms: number) => async () => {
      log.push(`${name} start`);
      await pause(ms);
      log.push(`${name} end`);
      return name;
    };
    const results = await Promise.all([
      layer.enqueueWrite(task("a", 30)),
      layer.runInWriteQueue(task("b", 0)),
      layer.enqueueWrite(task("c", 10)),
    ]);
    expect(results).toEqual(["a", "b", "c"]);
    expect(log).toEqual(["a start", "a end", "b start", "b end", "c start", "c end"]);
  });

  it("starts a task only after the call has returned", async () => {
    const layer = await freshLayer();
    let ran = false;
    const done = layer.enqueueWrite(async () => {
      ran = true;
    });
    expect(ran).toBe(false);
    await done;
    expect(ran).toBe(true);
  });

  it("hands a failure to its own caller only; the next task still runs", async () => {
    const layer = await freshLayer();
    const failing = layer.enqueueWrite(() => {
      throw new Error("avant toute attente");
    });
    const next = layer.enqueueWrite(async () => "suivant");
    await expect(failing).rejects.toThrow("avant toute attente");
    await expect(next).resolves.toBe("suivant");
  });

  it("stores writes from several callers in call order, each with its own result", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    const [one, batch, last] = await Promise.all([
      layer.writeOne(insertCustomer, ["A"]),
      layer.writeBatch([
        { sql: insertCustomer, params: ["B"] },
        { sql: insertCustomer, params: ["C"] },
      ]),
      layer.writeOne(insertCustomer, ["D"]),
    ]);
    expect(one).toEqual({ rowsAffected: 1, lastInsertId: 1 });
    expect(batch.map((result) => result.lastInsertId)).toEqual([2, 3]);
    expect(last.lastInsertId).toBe(4);
    expect(await layer.selectRows("SELECT id, name FROM customers ORDER BY id")).toEqual(
      ["A", "B", "C", "D"].map((name, i) => ({ id: i + 1, name })),
    );
  });

  it("passes a failed write's text to its caller alone, stores nothing of it, and goes on", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    const broken = layer.writeOne("INSERT INTO nowhere(name) VALUES ($1)", ["X"]);
    const guarded = layer.writeBatch([
      { sql: insertCustomer, params: ["perdu"] },
      { sql: "UPDATE customers SET name = $1 WHERE id = $2", params: ["x", 999], minRowsAffected: 1 },
    ]);
    const after = layer.writeOne(insertCustomer, ["gardé"]);

    await expect(broken).rejects.toMatch(/no such table: nowhere/);
    await expect(guarded).rejects.toBe("L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");
    await expect(after).resolves.toMatchObject({ rowsAffected: 1 });
    expect(await layer.selectRows("SELECT name FROM customers")).toEqual([{ name: "gardé" }]);
  });

  it("lets a backup read between two writes", async () => {
    host = await startTestHost();
    const layer = await freshLayer();
    await layer.openDatabase();
    const first = layer.writeOne(insertCustomer, ["A"]);
    const second = layer.writeOne(insertCustomer, ["B"]);
    const backup = layer.runInWriteQueue(async () => {
      const rows = await layer.selectRows("SELECT name FROM customers ORDER BY id");
      await pause(20);
      return [...rows, ...(await layer.selectRows("SELECT name FROM customers ORDER BY id"))];
    });
    const later = layer.writeOne(insertCustomer, ["C"]);
    expect(await backup).toEqual([{ name: "A" }, { name: "B" }, { name: "A" }, { name: "B" }]);
    await Promise.all([first, second, later]);
  });
});

describe("what reaches the host", () => {
  it("writeBatch of nothing sends nothing, before or after the opening", async () => {
    host = await startTestHost();
    const calls = recordCalls(host);
    const layer = await freshLayer();
    expect(await layer.writeBatch([])).toEqual([]);
    expect(await layer.writeBatch(null)).toEqual([]);
    expect(await layer.writeBatch(undefined)).toEqual([]);
    expect(calls).toEqual([]);

    await layer.openDatabase();
    const sent = calls.length;
    expect(await layer.writeBatch([])).toEqual([]);
    expect(calls.length).toBe(sent);
  });

  it("sends a list unchanged: writeOne with no parameters has an empty list and no minimum", async () => {
    host = await startTestHost();
    const calls = recordCalls(host);
    const layer = await freshLayer();
    await layer.writeOne("DELETE FROM categories WHERE name = 'Hygiène'");
    const statements = [
      { sql: "INSERT INTO sales(reference, date) VALUES ($1, $2)", params: ["VTE-1", "2026-03-05"] },
      {
        sql: "INSERT INTO sale_items(sale_id, product_id, product_name, quantity, unit_price, total) VALUES ($1,$2,$3,$4,$5,$6)",
        params: [layer.lastInsertIdRef(0), 1, "Paracétamol 500 mg", 2, 200, 400],
      },
      { sql: "UPDATE products SET stock = stock - $1 WHERE id = $2 AND stock >= $3", params: [2, 1, 2], minRowsAffected: 1 },
    ];
    const [sale] = await layer.writeBatch(statements);

    const transactions = calls.filter((call) => call.command === "execute_sqlite_transaction").map((call) => call.args);
    expect(transactions).toStrictEqual([
      { statements: [{ sql: "DELETE FROM categories WHERE name = 'Hygiène'", params: [] }] },
      { statements },
    ]);
    expect(layer.lastInsertIdRef(0)).toEqual({ __lastInsertId: 0 });
    expect(await layer.selectRows("SELECT sale_id FROM sale_items")).toEqual([{ sale_id: sale.lastInsertId }]);
    expect(await layer.selectRows("SELECT stock FROM products WHERE id = 1")).toEqual([{ stock: 448 }]);
  });
});
