// Searching 20,000 medicines with real key presses, on the medicines page and
// at the counter: from the key-down event to the first painted frame whose
// rows are the filtered ones, then from Backspace's key-down to the whole list
// painted again. The keys are sent by WebDriver as the keyboard would; the
// page itself notes when the key went down and when the rows changed. Prints
// figures; asserts nothing.
import { it } from "vitest";
import type { ElementRef, Session } from "../e2e/webdriver";
import { pharmacyDatabase } from "./pharmacy";
import { figure, logInAsManager, median, rawQuery, windowOn } from "./window";

const presses = 5;
// A letter that keeps a few thousand of the generated names, not the first ones.
const searched = "z";

interface SearchedList {
  page: string;
  search: string;
  // The names of the first rows drawn, which change when the list does.
  rows: string;
}

const lists: SearchedList[] = [
  { page: "Médicaments", search: ".toolbar .search input", rows: "tbody tr:not(.virtual-spacer) td:first-child b" },
  { page: "Vente flash", search: ".product-picker .search input", rows: ".product-tile > b" },
];

// Notes the time of the next key-down in the search box, the time the drawn
// rows' names stop being what they were (the interface's own work), and the
// time of the first frame painted after that (layout and painting added).
const watchNextKey = (list: SearchedList) => `
  const [searchCss, rowsCss] = arguments;
  const input = document.querySelector(searchCss);
  const names = () => [...document.querySelectorAll(rowsCss)].slice(0, 3).map((cell) => cell.textContent).join("|");
  const before = names();
  const painted = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  window.__keyWatch = new Promise((done) => {
    input.addEventListener("keydown", async () => {
      const down = performance.now();
      let changed = -1;
      const observer = new MutationObserver(() => {
        if (changed < 0 && names() !== before) changed = performance.now() - down;
      });
      observer.observe(document.body, { childList: true, subtree: true, characterData: true });
      while (names() === before) {
        if (performance.now() - down > 60000) break;
        await painted();
      }
      observer.disconnect();
      done({ changed, painted: performance.now() - down });
    }, { once: true });
  });
  return ${JSON.stringify(list.page)};`;

interface KeyTimes {
  changed: number;
  painted: number;
}

async function timedKey(session: Session, input: ElementRef, list: SearchedList, key: string): Promise<KeyTimes> {
  await session.execute(watchNextKey(list), [list.search, list.rows]);
  await session.type(input, key);
  return session.executeAsync<KeyTimes>("return await window.__keyWatch;");
}

const listed = (times: readonly KeyTimes[]) =>
  times.map((time) => `${time.painted.toFixed(0)} (rows ${time.changed.toFixed(0)})`).join(", ");

it("prints key-down to filtered rows painted at 20,000 medicines, on the medicines page and at the counter", async () => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 1 });
  const rawSearch = rawQuery(
    db,
    "SELECT * FROM products WHERE active=1 AND (name LIKE $1 OR generic_name LIKE $1 OR code LIKE $1 OR barcode LIKE $1) ORDER BY name",
    [`%${searched}%`],
  );
  const { ms: rawList, rows: medicines } = rawQuery(db, "SELECT * FROM products WHERE active=1 ORDER BY name");
  const { session } = await windowOn(db);
  try {
    await logInAsManager(session);
    for (const list of lists) {
      await session.click(await session.button(list.page));
      await session.waitFor(list.rows, 120_000);
      const input = await session.find(list.search);
      await session.click(input);
      const filtered: KeyTimes[] = [];
      const whole: KeyTimes[] = [];
      for (let press = 0; press < presses; press++) {
        filtered.push(await timedKey(session, input, list, searched));
        whole.push(await timedKey(session, input, list, "\uE003"));
      }
      console.log(
        [
          `${list.page}, ${medicines} active medicines, "${searched}" keeps ${rawSearch.rows} (median of ${presses}):`,
          `  ${figure("key-down → filtered rows painted", median(filtered.map((time) => time.painted)), rawSearch.ms)}`,
          `  ${figure("Backspace key-down → whole list painted", median(whole.map((time) => time.painted)), rawList)}`,
          `  each, ms: filtered ${listed(filtered)}; whole ${listed(whole)}`,
        ].join("\n"),
      );
    }
  } finally {
    await session.close();
  }
});
