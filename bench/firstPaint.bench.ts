// Time from launching the host to the start page's first paint, in the real
// window under Xvfb (run through bench/run.sh). Prints figures; asserts nothing.
import { it } from "vitest";
import { isolatedHome, Session } from "../e2e/webdriver";

const runs = 5;

it("prints the start-up time to first paint", async () => {
  const times: number[] = [];
  for (let run = 0; run < runs; run++) {
    const launched = Date.now();
    const session = await Session.start(isolatedHome().env);
    try {
      const paintedAt = await session.executeAsync<number>(`
        for (;;) {
          const paint = performance.getEntriesByType("paint").find((entry) => entry.name === "first-paint")
            ?? performance.getEntriesByType("paint")[0];
          if (paint) return performance.timeOrigin + paint.startTime;
          await new Promise((wait) => setTimeout(wait, 20));
        }`);
      times.push(paintedAt - launched);
    } finally {
      await session.close();
    }
  }
  times.sort((a, b) => a - b);
  console.log(`start to first paint: median ${times[Math.floor(runs / 2)].toFixed(0)} ms over ${runs} runs ` +
    `(min ${times[0].toFixed(0)}, max ${times[runs - 1].toFixed(0)}; includes launching through WebKitWebDriver)`);
});
