// The page's process dies mid-session (killed here, as a crash would end it):
// the window stays, the interface comes back at the login screen with a
// French notice, and nothing stored is lost.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { hostProcess, pageProcess, pressKeys, typeKeys } from "./pageProcess";
import { accountOf, databaseIn, firstLogin, giveFirstPasswords, query } from "./pharmacy";
import { screenText } from "./screenText";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog, findWindow, visibleWindow } from "./x11";

const storedFigures = `SELECT (SELECT group_concat(username, ',') FROM (SELECT username FROM user_accounts ORDER BY username)),
  (SELECT count(*) FROM products), (SELECT count(*) FROM settings), (SELECT total(stock) FROM products)`;

describe("a page whose process dies mid-session", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  const seller = accountOf("seller");
  let session: Session;
  let host = 0;

  beforeAll(async () => {
    session = await Session.start(env);
    await giveFirstPasswords(session);
    await firstLogin(session, seller);
  });

  afterAll(async () => {
    // The driver's session ended with the page; the host is ours to end.
    if (host) process.kill(host);
    await session?.close().catch(() => undefined);
  });

  it("comes back at the login screen with the French notice, with everything stored intact", async () => {
    const before = query(database, storedFigures);
    const windowId = findWindow("ZANVEK OFFLINE");
    host = hostProcess(windowId);
    const page = pageProcess(host);
    expect(page).toBeGreaterThan(0);

    // A call the dying page still waits for: its late answer must go nowhere.
    await session.execute(`window.__ZANVEK__.invoke("dialog|message",
      { message: "Question restée ouverte", title: "Question en suspens", kind: "info", buttons: "ok_cancel" });
      return null;`);
    expect(await eventually(() => visibleWindow("Question en suspens"), (id) => id !== "")).not.toBe("");
    process.kill(page, "SIGKILL");
    expect(await answerDialog("Question en suspens")).toBe(true);

    // The notice wraps inside its box: read its two lines apart.
    const shown = await eventually(screenText, (text) => text.includes("Veuillez vous reconnecter."), 60_000);
    expect(shown).toContain("La fenêtre a été redémarrée après un");
    expect(shown).toContain("incident. Veuillez vous reconnecter.");
    expect(shown).toContain("Connexion");
    expect(findWindow("ZANVEK OFFLINE")).toBe(windowId);
    expect(pageProcess(host)).not.toBe(page);
    expect(query(database, storedFigures)).toBe(before);

    // The login field has the focus: the seller logs in again with the keyboard.
    typeKeys(windowId, seller.renamed);
    pressKeys(windowId, ["Tab"]);
    typeKeys(windowId, `${seller.renamed}-secret`);
    pressKeys(windowId, ["Return"]);
    const frame = await eventually(screenText, (text) => text.includes(seller.fullName), 60_000);
    expect(frame).toContain(seller.fullName);
  });
});
