// The web view as the person meets it: French whatever the machine's locale,
// and no way to reload the interface or move through its history.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { pressKeys, typeKeys } from "./pageProcess";
import { isolatedHome, Session } from "./webdriver";
import { findWindow } from "./x11";

describe("the web view", () => {
  let session: Session;

  beforeAll(async () => {
    // The machine's own locale says nothing French.
    session = await Session.start({ ...isolatedHome().env, LANG: "C.UTF-8", LC_ALL: "", LANGUAGE: "" });
    await session.waitFor("#root > *");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("speaks French: navigator.language and the page's own date formats", async () => {
    const language = await session.execute<{ language: string; date: string }>(
      `return { language: navigator.language, date: new Date(2026, 2, 17).toLocaleDateString() };`,
    );
    expect(language).toEqual({ language: "fr-FR", date: "17/03/2026" });
  });

  it("reads a date field day, month, year as typed with real keys", async () => {
    await session.execute(`
      const field = document.createElement("input");
      field.type = "date";
      field.id = "e2e-date";
      field.style.cssText = "position:fixed;top:20px;left:20px;z-index:99999;font-size:24px";
      document.body.append(field);
      return null;`);
    // Focused from the page: a click opens the calendar, which takes the keys.
    await session.execute(`document.getElementById("e2e-date").focus(); return null;`);
    typeKeys(findWindow("ZANVEK OFFLINE"), "17/03/2026");
    // The year fills digit by digit ("0002", "0020", …): wait for all four.
    const value = await eventually(
      () => session.execute<string>(`return document.getElementById("e2e-date").value;`),
      (typed) => typed === "2026-03-17",
    );
    expect(value).toBe("2026-03-17");
    // A snapshot taken while the field still has the focus never comes back.
    await session.execute(`document.getElementById("e2e-date").blur(); return null;`);
    await session.saveScreenshot("date-field-fr.png");
    await session.execute(`document.getElementById("e2e-date").remove(); return null;`);
  });

  it.each([["F5"], ["ctrl+r"], ["ctrl+shift+r"], ["alt+Left"], ["alt+Right"]])(
    "does nothing on %s",
    async (key) => {
      await session.execute(`window.__stillHere = ${JSON.stringify(key)}; return null;`);
      pressKeys(findWindow("ZANVEK OFFLINE"), [key]);
      await new Promise((wait) => setTimeout(wait, 1_000));
      expect(await session.execute<string | null>("return window.__stillHere ?? null;")).toBe(key);
      expect(await session.url()).toBe("zanvek://localhost/index.html");
    },
  );

  it("refuses the page's own reload and history moves", async () => {
    await session.execute(`window.__stillHere = "script"; location.reload(); history.back(); return null;`);
    await new Promise((wait) => setTimeout(wait, 1_000));
    expect(await session.execute<string | null>("return window.__stillHere ?? null;")).toBe("script");
  });
});
