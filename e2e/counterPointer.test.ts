// The counter sells what the person pointed at, in the real window with
// 20,000 medicines: a code typed fast and its tile clicked once, 0.3 s after
// the list settled, adds it; the second click of a double click lands on the
// medicine the emptied search put under the pointer and adds nothing; a code
// typed with a click at once puts no other medicine in the cart and keeps
// every key of the code. A click not taken says so. The clicks judged by time
// say when they came on the page's own clock, however late the page handles
// them, so a busy machine changes nothing.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, seenMs, Session } from "./webdriver";

const search = ".product-picker .search input";
const code = "SVA-0026";
const wanted = "Sva comprimé 26";
const medicines = 20_000;
const settle = () => new Promise((wait) => setTimeout(wait, seenMs + 300));

interface ShownLine {
  name: string;
  quantity: string;
}

// Page side: when the picker last changed, and how many "Cliquez de nouveau" it showed.
const watchPicker = `
  const picker = document.querySelector(".product-picker");
  window.__picker = { changedAt: performance.now(), refusals: 0 };
  new MutationObserver((records) => {
    window.__picker.changedAt = performance.now();
    for (const record of records)
      for (const node of record.addedNodes)
        if (node instanceof Element && node.matches(".click-again")) window.__picker.refusals += 1;
  }).observe(picker, { childList: true, subtree: true, characterData: true });
  return null;`;

// Page side, before a script's body: waits until the search box holds `code`
// and the picker has followed it, and gives the spot of `name`'s `format`
// button; clicks at a spot as the mouse does, the events saying they came at
// `at` on the page's clock.
const pageClicks = `
  const [code, name, format] = args;
  const tick = (ms) => new Promise((done) => setTimeout(done, ms));
  const clockReaches = async (at) => {
    while (performance.now() < at) await tick(at - performance.now());
  };
  const formatButton = () => {
    const tile = [...document.querySelectorAll(".product-tile")].find((shown) => shown.querySelector("b").textContent === name);
    return tile && [...tile.querySelectorAll(".quick-formats button")].find((button) => button.querySelector("span").textContent === "+ " + format);
  };
  const clickAt = (spot, at, detail = 1) => {
    const target = document.elementFromPoint(spot.x, spot.y);
    for (const type of ["mousedown", "mouseup", "click"]) {
      const event = new MouseEvent(type, { bubbles: true, cancelable: true, view: window, clientX: spot.x, clientY: spot.y, button: 0, detail });
      Object.defineProperty(event, "timeStamp", { value: at });
      target.dispatchEvent(event);
    }
    return target.closest(".product-tile");
  };
  // The list as it stands once no key is left to follow, and the time it last changed.
  const settled = async () => {
    while (document.querySelector(${JSON.stringify(search)}).value !== code || !formatButton()) await tick(20);
    const box = formatButton().getBoundingClientRect();
    return { spot: { x: box.left + box.width / 2, y: box.top + box.height / 2 }, changedAt: window.__picker.changedAt };
  };
  // Waits until the picker has stood still \`ms\` since its last change; gives that moment.
  const stillFor = async (ms) => {
    for (;;) {
      const since = window.__picker.changedAt;
      await clockReaches(since + ms);
      if (window.__picker.changedAt === since) return since + ms;
    }
  };
`;

describe("a click at the counter with 20,000 medicines", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  const cartLines = () =>
    session.execute<ShownLine[]>(
      `return [...document.querySelectorAll(".cart-item")].map((row) => ({
        name: row.querySelector("b").textContent,
        quantity: row.querySelector("input").value,
      }));`,
    );
  const searchText = () => session.execute<string>(`return document.querySelector(${JSON.stringify(search)}).value;`);
  const refusals = () => session.execute<number>("return window.__picker.refusals;");
  const typeCode = async () => session.typeOver(await session.find(search), code);

  // The tile of the medicine and its format button, once it has been in view a moment.
  async function seenButton(format: string) {
    const button = await session.waitForXPath(
      `//div[contains(@class, "product-tile")][b = "${wanted}"]//button[span = "+ ${format}"]`,
    );
    await settle();
    return button;
  }

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
    // A syrup first in the full list, forty tablets found by their codes, and
    // the rest of a large catalogue after them.
    const rows = [
      "('ACE-01','Acétylcystéine sirop','Carton','Paquet','Flacon',6,2,3000,40)",
      ...Array.from({ length: 40 }, (_, index) => {
        const number = String(index + 1).padStart(2, "0");
        return `('SVA-00${number}','Sva comprimé ${index + 1}','Boîte','Plaquette','Comprimé',10,10,100,1000)`;
      }),
    ];
    query(
      database,
      "INSERT INTO products(code,name,purchase_unit,sub_unit,sale_unit,sub_per_purchase,detail_per_sub,sale_price,stock) VALUES " +
        rows.join(","),
    );
    query(
      database,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${medicines - rows.length})
       INSERT INTO products(code, name, generic_name, purchase_unit, sub_unit, sale_unit, sub_per_purchase, detail_per_sub, sale_price, stock)
       SELECT printf('GEN-%05d', i), printf('Générique %05d', i), printf('molécule %05d', i), 'Boîte', 'Plaquette', 'Comprimé', 3, 10, 50, 500 FROM n`,
    );
    await session.click(await session.button("Vente flash"));
    await session.waitFor(".product-tile", 60_000);
    await session.execute(watchPicker);
  });

  afterAll(async () => {
    await session?.close();
  });

  it("typed fast by its code and clicked once 0.3 s after the list settled, adds that medicine", async () => {
    await typeCode();
    const gap = await session.executeAsync<number>(
      `${pageClicks}
      const { spot, changedAt } = await settled();
      const at = await stillFor(300);
      clickAt(spot, at);
      return at - changedAt;`,
      [code, wanted, "Plaquette"],
    );
    expect(gap).toBeGreaterThanOrEqual(300);
    expect(await cartLines()).toEqual([{ name: wanted, quantity: "1" }]);
    expect(await searchText()).toBe("");
    await session.click(await session.button("Vider"));
  });

  it.each([80, 400])(
    "double-clicked %d ms apart on a format found by its code, adds that medicine only and says the second click was not taken",
    async (gapMs) => {
      const refusedBefore = await refusals();
      await typeCode();
      const secondOn = await session.executeAsync<string>(
        `${pageClicks}
        const { spot } = await settled();
        const first = await stillFor(${seenMs});
        clickAt(spot, first);
        // The page follows the first click (the search emptied) before it handles the second.
        await tick(0);
        await clockReaches(first + ${gapMs});
        return clickAt(spot, first + ${gapMs}, 2).querySelector("b").textContent;`,
        [code, wanted, "Plaquette"],
      );
      expect(secondOn).not.toBe(wanted);
      expect(await cartLines()).toEqual([{ name: wanted, quantity: "1" }]);
      expect(await refusals()).toBe(refusedBefore + 1);
      await session.click(await session.button("Vider"));
    },
  );

  it("double-clicked with nothing searched, where the list stays as it is, adds that medicine twice on one line", async () => {
    await session.typeOver(await session.find(search), "\uE003");
    await settle();
    await session.clickTwice(await session.find(".product-tile .quick-formats button"), 80);
    await settle();
    expect(await cartLines()).toEqual([{ name: "Acétylcystéine sirop", quantity: "2" }]);
    await session.click(await session.button("Vider"));
  });

  it("typed by its code and clicked at once, adds no other medicine, keeps every key of the code and says what it did not take", async () => {
    await session.typeOver(await session.find(search), "\uE003");
    await settle();
    const refusedBefore = await refusals();
    // The page at its top, where it stays as the list shrinks to the tile searched.
    await session.execute(`document.querySelector(${JSON.stringify(search)}).focus(); window.scrollTo(0, 0); return null;`);
    // Where the first tile's second format stands in the full list: the code typed puts the wanted tile there.
    const spot = await session.execute<{ x: number; y: number }>(
      `const box = document.querySelector(".product-tile .quick-formats button:nth-child(2)").getBoundingClientRect();
       return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
    );
    const keys = [...code].flatMap((key) => [
      { type: "keyDown", value: key },
      { type: "keyUp", value: key },
    ]);
    // The press comes with the last key, before the list has followed it.
    const pointer = [
      ...keys.slice(0, -3).map(() => ({ type: "pause", duration: 0 })),
      { type: "pointerMove", duration: 0, origin: "viewport", x: spot.x, y: spot.y },
      { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 },
    ];
    await session.performActions([
      { type: "key", id: "keyboard", actions: keys },
      { type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: pointer },
    ]);
    await settle();
    const lines = await cartLines();
    expect(lines.every((line) => line.name === wanted)).toBe(true);
    // Not taken: the box keeps the code and the page said so; taken: the wanted medicine, the box emptied.
    if (lines.length === 0) {
      expect(await searchText()).toBe(code);
      expect(await refusals()).toBe(refusedBefore + 1);
      await session.clickSeen(await seenButton("Plaquette"));
      await settle();
    }
    expect((await cartLines()).map((line) => line.name)).toEqual([wanted]);
    expect(await searchText()).toBe("");
  });
});
