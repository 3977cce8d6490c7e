// Rows to the page: the whole catalogue of the generated pharmacy read through
// the SQL service in the real window, up to the row objects callers get (the
// interface's own decoder, bundled for the window), and through selectRows on
// the real test host, against the same query on the raw SQLite C API. Prints
// figures; asserts nothing.
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { build, type Rollup } from "vite";
import { it } from "vitest";
import { freshLayer } from "../ui/db/testing/dataHelpers";
import { startTestHost } from "../ui/testing/host";
import { pharmacyDatabase } from "./pharmacy";
import { figure, median, rawQuery, windowOn } from "./window";

const query = "SELECT * FROM products ORDER BY name";

// ui/sqlAnswer.ts as a script defining `sqlAnswer`.
async function decoderScript(): Promise<string> {
  const built = (await build({
    configFile: false,
    logLevel: "silent",
    build: { write: false, minify: false, lib: { entry: "ui/sqlAnswer.ts", formats: ["iife"], name: "sqlAnswer" } },
  })) as Rollup.RollupOutput[];
  return built[0].output[0].code;
}

it("prints the time of rows to the page against the raw SELECT", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 1 });
  const decoder = await decoderScript();
  const { session } = await windowOn(db);
  try {
    const answer = await session.executeAsync<{ times: number[]; parsed: number[]; count: number }>(
      `${decoder}
      const times = [];
      const parsed = [];
      let count = 0;
      for (let run = 0; run < 7; run++) {
        const started = performance.now();
        const answer = await window.__ZANVEK__.invoke("sql|select", { db: "sqlite:zanvek.db", query: arguments[0], values: [] });
        parsed.push(performance.now() - started);
        count = sqlAnswer.rowObjects(answer).length;
        times.push(performance.now() - started);
      }
      return { times, parsed, count };`,
      [query],
    );
    const raw = rawQuery(db, query, [], 7).ms;
    console.log(figure(`rows to the page, ${answer.count} products (all columns)`, median(answer.times), raw));
    console.log(figure("  of which the answer carried and parsed", median(answer.parsed), raw));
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
