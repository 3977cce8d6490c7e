// Opening the pharmacy's database through the real host: a new file, an
// existing one, one holding 20,000 medicines, and reading those medicines
// through selectRows. Prints figures; asserts nothing.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { startTestHost, type TestHost } from "../ui/testing/host";
import { freshLayer } from "../ui/db/testing/dataHelpers";

const runs = 5;
const catalogueSize = 20_000;

function summary(label: string, times: number[]): string {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${label}: median ${median.toFixed(1)} ms over ${sorted.length} runs (min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)})`;
}

// One page life on the folder: a new host process, a fresh layer, one opening.
async function timedOpening(dataDir: string): Promise<{ host: TestHost; ms: number; layer: Awaited<ReturnType<typeof freshLayer>> }> {
  const host = await startTestHost({ dataDir });
  const layer = await freshLayer();
  const started = performance.now();
  await layer.openDatabase();
  return { host, layer, ms: performance.now() - started };
}

it("prints the opening and reading times", async () => {
  const first: number[] = [];
  const later: number[] = [];
  const laterWithCatalogue: number[] = [];
  const reads: number[] = [];

  for (let run = 0; run < runs; run++) {
    const dataDir = mkdtempSync(join(tmpdir(), "zanvek-bench-"));
    try {
      let opened = await timedOpening(dataDir);
      first.push(opened.ms);
      await opened.host.close();

      opened = await timedOpening(dataDir);
      later.push(opened.ms);
      await opened.layer.writeBatch(
        Array.from({ length: catalogueSize }, (_, i) => ({
          sql: "INSERT INTO products(code, name, category, purchase_unit, sub_unit, sale_unit, sub_per_purchase, detail_per_sub, purchase_price, sale_price, stock, expiry_date) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12)",
          params: [`B-${i}`, `Médicament ${i}`, "Antalgique", "Boîte", "Plaquette", "Comprimé", 10, 10, 8000, 200, i % 500, "2027-12-31"],
        })),
      );
      await opened.host.close();

      opened = await timedOpening(dataDir);
      laterWithCatalogue.push(opened.ms);
      const started = performance.now();
      const rows = await opened.layer.selectRows("SELECT * FROM products ORDER BY name");
      reads.push(performance.now() - started);
      if (rows.length !== catalogueSize + 4) throw new Error(`read ${rows.length} products`);
      await opened.host.close();
    } finally {
      rmSync(dataDir, { recursive: true, force: true });
    }
  }

  console.log(summary("first opening (new file)", first));
  console.log(summary("later opening (existing file, 4 medicines)", later));
  console.log(summary(`later opening (existing file, ${catalogueSize + 4} medicines)`, laterWithCatalogue));
  console.log(summary(`selectRows of ${catalogueSize + 4} products (all columns)`, reads));
});
