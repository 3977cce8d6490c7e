// Who may restore, in the real window: the seller's configuration page offers
// the backup alone; the restore is the manager's.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { firstAccounts, firstLogin, giveFirstPasswords } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";

describe("the backup panel of the seller", () => {
  const { env } = isolatedHome();
  let session: Session;

  beforeAll(async () => {
    session = await Session.start(env);
    await giveFirstPasswords(session);
    const seller = firstAccounts.find((account) => account.role === "seller");
    if (!seller) throw new Error("no seller account");
    await firstLogin(session, seller);
  });

  afterAll(async () => {
    await session?.close();
  });

  it("offers the backup and no restore", async () => {
    await session.click(await session.button("Configuration"));
    await session.waitForText("Créer une sauvegarde");
    const buttons = await session.execute<string[]>(
      "return [...document.querySelectorAll('.backup-panel button')].map((button) => button.textContent.trim());",
    );
    expect(buttons).toEqual(["Créer une sauvegarde"]);
  });
});
