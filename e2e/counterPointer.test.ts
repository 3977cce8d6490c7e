// The counter sells what the person pointed at, in the real window with real
// mouse and key events: a double click on a format found by its code, and a
// code typed with a click at once, put no other medicine in the cart, and
// the keys of the code all land in the search box; where nothing moves under
// the pointer, both clicks of a double click count.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, seenMs, Session } from "./webdriver";

const search = ".product-picker .search input";
const wanted = "Sva comprimé 26";
const settle = () => new Promise((wait) => setTimeout(wait, seenMs + 300));

interface ShownLine {
  name: string;
  quantity: string;
}

describe("a click at the counter", () => {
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
    // A syrup first in the full list, then forty tablets found by their codes.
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
    await session.click(await session.button("Vente flash"));
    await session.waitFor(".product-tile");
  });

  afterAll(async () => {
    await session?.close();
  });

  it.each([80, 400])("double-clicked %d ms apart on a format found by its code, adds that medicine only", async (gapMs) => {
    await session.typeOver(await session.find(search), "SVA-0026");
    await session.clickTwice(await seenButton("Plaquette"), gapMs);
    await settle();
    const lines = await cartLines();
    expect(lines.map((line) => line.name)).toEqual([wanted]);
    expect(["1", "2"]).toContain(lines[0].quantity);
    await session.click(await session.button("Vider"));
  });

  it("double-clicked with nothing searched, where the list stays as it is, adds that medicine twice on one line", async () => {
    await session.typeOver(await session.find(search), "\uE003");
    await settle();
    await session.clickTwice(await session.find(".product-tile .quick-formats button"), 80);
    await settle();
    expect(await cartLines()).toEqual([{ name: "Acétylcystéine sirop", quantity: "2" }]);
    await session.click(await session.button("Vider"));
  });

  it("typed by its code and clicked at once, adds no other medicine and keeps every key of the code", async () => {
    await session.typeOver(await session.find(search), "\uE003");
    await settle();
    // Where the first tile's second format stands in the full list: the code typed puts the wanted tile there.
    const spot = await session.execute<{ x: number; y: number }>(
      `const box = document.querySelector(".product-tile .quick-formats button:nth-child(2)").getBoundingClientRect();
       return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
    );
    await session.execute(`document.querySelector(${JSON.stringify(search)}).focus(); return null;`);
    const keys = [..."SVA-0026"].flatMap((key) => [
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
    expect((await cartLines()).every((line) => line.name === wanted)).toBe(true);
    expect(["SVA-0026", ""]).toContain(await searchText());

    // Seen a moment, the medicine at that spot is the one clicked.
    if ((await cartLines()).length === 0) await session.clickSeen(await seenButton("Plaquette"));
    await settle();
    expect((await cartLines()).map((line) => line.name)).toEqual([wanted]);
    expect(await searchText()).toBe("");
  });
});
