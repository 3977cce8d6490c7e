// Round trip of an empty call from the page through the bridge and back, in
// the real window under Xvfb (run through bench/run.sh). Prints figures only.
import { it } from "vitest";
import { isolatedHome, Session } from "../e2e/webdriver";

it("prints the bridge round-trip time", async () => {
  const session = await Session.start(isolatedHome().env);
  try {
    await session.waitFor("#root > *");
    // The page's clock is coarsened to 1 ms, so 1,000 calls are timed in
    // groups of 20 and each group gives one per-call figure.
    const times = await session.executeAsync<number[]>(`
      const times = [];
      for (let group = 0; group < 50; group++) {
        const start = performance.now();
        for (let i = 0; i < 20; i++) {
          // A name nobody handles: the host answers at once, with no work.
          await window.__ZANVEK__.invoke("aucune_commande", {}).catch(() => undefined);
        }
        times.push((performance.now() - start) / 20);
      }
      return times;`);
    times.sort((a, b) => a - b);
    console.log(`bridge round trip: median ${times[25].toFixed(3)} ms per call ` +
      `(1,000 calls in 50 groups of 20; fastest group ${times[0].toFixed(3)}, slowest ${times[49].toFixed(3)})`);
  } finally {
    await session.close();
  }
});
