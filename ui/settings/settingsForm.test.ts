import { describe, expect, it } from "vitest";
import { settingsSections, settingsStatements, showsLegalOnReceipt, shownChoice } from "./settingsForm";

const upsert = "INSERT INTO settings(key,value) VALUES ($1,$2) ON CONFLICT(key) DO UPDATE SET value=excluded.value";

describe("the settings form", () => {
  it("edits 25 keys in three sections, receipt_show_legal being the tick box", () => {
    const keys = settingsSections.flatMap((section) => [...section.fields, ...section.wide].map((field) => field.key));
    expect(settingsSections.map((section) => section.title)).toEqual([
      "Identité commerciale et juridique",
      "Autorisation et exercice pharmaceutique",
      "Impression des ventes",
    ]);
    expect(new Set(keys).size).toBe(24);
    expect(keys).not.toContain("receipt_show_legal");
  });

  it.each([
    ["80", "80"],
    ["58", "58"],
    ["", "80"],
    [undefined, "80"],
    ["Thermique", "80"],
  ])("shows the stored width %j as the choice %j", (stored, shown) => {
    const width = settingsSections[2].fields[0].input;
    if (width.kind !== "choice") throw new Error("the width is a choice");
    expect(shownChoice(stored, width.choices)).toBe(shown);
  });

  it.each([
    [{ receipt_show_legal: "1" }, true],
    [{ receipt_show_legal: "1.0" }, true],
    [{}, true],
    [{ receipt_show_legal: "0" }, false],
    [{ receipt_show_legal: "" }, false],
    [{ receipt_show_legal: "oui" }, false],
  ])("ticks the legal line for %j: %s", (form, ticked) => {
    expect(showsLegalOnReceipt(form)).toBe(ticked);
  });

  it("writes every member of the form, shown or not, in the form's order, the values unchanged", () => {
    expect(settingsStatements({ pharmacy_name: "Pharmacie du Lac", invoice_pdf_mode: "Thermique", logo: "" })).toEqual([
      { sql: upsert, params: ["pharmacy_name", "Pharmacie du Lac"] },
      { sql: upsert, params: ["invoice_pdf_mode", "Thermique"] },
      { sql: upsert, params: ["logo", ""] },
    ]);
  });
});
