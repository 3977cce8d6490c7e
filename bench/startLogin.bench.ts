// Start → login form visible: the application on the generated pharmacy
// (20,000 medicines, 3 years) against a bare GTK + WebKitGTK window showing
// a static login page (bench/bare_window.cpp), launched alternately the same
// way through WebKitWebDriver. Prints figures; asserts nothing.
import { join } from "node:path";
import { it } from "vitest";
import { buildDir, isolatedHome, Session } from "../e2e/webdriver";
import { pharmacyDatabase, pharmacyHome } from "./pharmacy";
import { median } from "./window";

const runs = 15;

// Epoch time at which the page first shows the login form.
const loginVisible = `
  for (;;) {
    if (document.body && document.body.innerText.includes("Connexion") && document.querySelector("input[type=password]")) {
      await new Promise((painted) => requestAnimationFrame(() => painted()));
      return performance.timeOrigin + performance.now();
    }
    await new Promise((wait) => setTimeout(wait, 5));
  }`;

async function startToLogin(env: NodeJS.ProcessEnv, binary?: string): Promise<number> {
  const launched = Date.now();
  const session = await Session.start(env, binary);
  try {
    return (await session.executeAsync<number>(loginVisible)) - launched;
  } finally {
    await session.close();
  }
}

it("prints start → login against the bare window", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 3 });
  const app: number[] = [];
  const bare: number[] = [];
  for (let run = 0; run < runs; run++) {
    bare.push(await startToLogin(isolatedHome().env, join(buildDir, "bin", "bare_window")));
    app.push(await startToLogin(pharmacyHome(db).env));
  }
  const ratio = median(app) / median(bare);
  console.log(
    `start → login: ${median(app).toFixed(0)} ms (bare window ${median(bare).toFixed(0)} ms, ×${ratio.toFixed(2)}); ` +
      `medians of ${runs} alternate launches through WebKitWebDriver`,
  );
});
