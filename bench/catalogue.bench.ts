// The catalogue where the person waits: "Médicaments" shown and a search
// keystroke at 1,000, 10,000 and 20,000 medicines, the page process's memory
// with the catalogue open, and typing in the count window. Times run from the
// click or keystroke to the next painted frame that shows the result, against
// the page's query on the raw SQLite C API. Prints figures; asserts nothing.
import { it } from "vitest";
import { pharmacyDatabase } from "./pharmacy";
import { figure, logInAsManager, median, pageHelpers, rawQuery, webProcessMemory, windowOn } from "./window";

const sizes = [1_000, 10_000, 20_000];
const keystrokes = 3;
const catalogueSql = "SELECT * FROM products WHERE active=1 ORDER BY name";
const searched = "m";
const searchSql =
  "SELECT * FROM products WHERE active=1 AND (name LIKE $1 OR generic_name LIKE $1 OR code LIKE $1 OR barcode LIKE $1) " +
  "ORDER BY name";

interface CatalogueTimes {
  shown: number;
  echo: number[];
  filtered: number[];
  cleared: number[];
}

it("prints the catalogue shown and a search keystroke at each size", async () => {
  for (const medicines of sizes) {
    const db = await pharmacyDatabase({ medicines, years: 1 });
    const { ms: rawList, rows: active } = rawQuery(db, catalogueSql);
    const rawSearch = rawQuery(db, searchSql, [`%${searched}%`]).ms;
    const { session, home } = await windowOn(db);
    try {
      await logInAsManager(session);
      // Each script must end within WebDriver's 30 s.
      const times = await session.executeAsync<CatalogueTimes>(
        `${pageHelpers}
        const [all, keystrokes, searched] = arguments;
        const count = () => document.querySelector(".toolbar-info")?.textContent;
        const full = () => count() === all + " résultat(s)" && document.querySelector("tbody tr") !== null;
        let started = performance.now();
        openPage("Médicaments");
        const shown = await until(started, full);
        const input = document.querySelector(".search input");
        const echo = [], filtered = [], cleared = [];
        for (let i = 0; i < keystrokes; i++) {
          started = performance.now();
          typeInto(input, searched);
          echo.push(await until(started, () => input.value === searched));
          filtered.push(await until(started, () => count() !== all + " résultat(s)"));
          started = performance.now();
          typeInto(input, "");
          cleared.push(await until(started, full));
        }
        return { shown, echo, filtered, cleared };`,
        [active, keystrokes, searched],
      );
      const memory = webProcessMemory(home);
      console.log(
        [
          `catalogue of ${active} active medicines:`,
          `  ${figure("shown", times.shown, rawList)}`,
          `  ${figure("keystroke painted", median(times.echo))}`,
          `  ${figure("list filtered", median(times.filtered), rawSearch)}`,
          `  ${figure("search cleared, whole list back", median(times.cleared), rawList)}`,
          `  page process with the catalogue open: ${memory.rssMb.toFixed(0)} MB resident, peak ${memory.peakMb.toFixed(0)} MB`,
        ].join("\n"),
      );
    } finally {
      await session.close();
    }
  }
});

it("prints typing in the count window at 20,000 medicines", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 1 });
  const { session } = await windowOn(db);
  try {
    await logInAsManager(session);
    const times = await session.executeAsync<{ opened: number; digits: number[] }>(
      `${pageHelpers}
      const button = (label) => [...document.querySelectorAll("button")].find((b) => b.textContent.includes(label));
      openPage("Inventaires");
      let started = performance.now();
      await until(started, () => button("Inventaire manuel") !== undefined);
      button("Inventaire manuel").click();
      const startButton = () => button("Nouvel inventaire manuel");
      await until(started, () => startButton() !== undefined);
      started = performance.now();
      startButton().click();
      const opened = await until(started, () => document.querySelector(".count-list input") !== null);
      const input = document.querySelector(".count-list input");
      const digits = [];
      for (const text of ["1", "12", "123", "1234", "12345"]) {
        started = performance.now();
        typeInto(input, text);
        digits.push(await until(started, () => input.value === text));
      }
      return { opened, digits };`,
    );
    console.log(
      `count window at 20,000 medicines: opened in ${times.opened.toFixed(1)} ms; ` +
        `${figure("a typed digit painted (median of 5)", median(times.digits))}`,
    );
  } finally {
    await session.close();
  }
});
