// Rows to the page: the whole catalogue of the generated pharmacy read through
// the SQL service in the real window (the parsed answer), and through
// selectRows on the real test host (the row objects callers get), against the
// same query on the raw SQLite C API. Prints figures; asserts nothing.
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { freshLayer } from "../ui/db/test_support";
import { startTestHost } from "../ui/testing/host";
import { pharmacyDatabase } from "./pharmacy";
import { figure, median, rawQuery, windowOn } from "./window";

const query = "SELECT * FROM products ORDER BY name";

it("prints the time of rows to the page against the raw SELECT", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 1 });
  const { session } = await windowOn(db);
  try {
    const answer = await session.executeAsync<{ times: number[]; count: number }>(
      `const times = [];
      let count = 0;
      for (let run = 0; run < 7; run++) {
        const started = performance.now();
        const answer = await window.__ZANVEK__.invoke("sql|select", { db: "sqlite:zanvek.db", query: arguments[0], values: [] });
        times.push(performance.now() - started);
        count = answer.rows.length;
      }
      return { times, count };`,
      [query],
    );
    const raw = rawQuery(db, query, [], 7).ms;
    console.log(figure(`rows to the page, ${answer.count} products (all columns)`, median(answer.times), raw));
  } finally {
    await session.close();
  }
});

it("prints selectRows of the catalogue on the test host against the raw SELECT", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 1 });
  const dataDir = mkdtempSync(join(tmpdir(), "zanvek-bench-rows-"));
  copyFileSync(db, join(dataDir, "zanvek.db"));
  const host = await startTestHost({ dataDir });
  try {
    const layer = await freshLayer();
    await layer.openDatabase();
    const times: number[] = [];
    let count = 0;
    for (let run = 0; run < 7; run++) {
      const started = performance.now();
      count = (await layer.selectRows(query)).length;
      times.push(performance.now() - started);
    }
    console.log(figure(`selectRows on the test host, ${count} products`, median(times), rawQuery(db, query, [], 7).ms));
  } finally {
    await host.close();
    rmSync(dataDir, { recursive: true, force: true });
  }
});
