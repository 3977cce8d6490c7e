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

  it("gives each key its label and input, section by section, the full-width ones last", () => {
    const layout = settingsSections.map((section) =>
      [...section.fields, ...section.wide].map(({ key, label, input }) => {
        if (input.kind === "choice") return [key, label, input.choices.map((choice) => `${choice.value}=${choice.text}`).join("|")];
        const extra = input.kind === "text" ? [input.required ? "required" : "", input.placeholder ?? ""].join("") : "";
        return [key, label, extra ? `${input.kind}:${extra}` : input.kind];
      }),
    );
    expect(layout).toEqual([
      [
        ["pharmacy_name", "Nom de la pharmacie", "text:required"],
        ["legal_name", "Raison sociale", "text"],
        ["trade_name", "Nom commercial / enseigne", "text"],
        ["legal_form", "Forme juridique", "text:Entreprise individuelle, SARL…"],
        ["pharmacist", "Pharmacien responsable", "text"],
        ["phone", "Téléphone", "text"],
        ["email", "Email", "email"],
        ["nif", "NIF", "text"],
        ["nif_date", "Date du NIF", "date"],
        ["stat", "STAT", "text"],
        ["stat_date", "Date du STAT", "date"],
        ["trade_register", "Registre du commerce", "text"],
        ["trade_register_date", "Date du registre du commerce", "date"],
        ["address", "Adresse complète", "textarea"],
      ],
      [
        ["opening_decision_number", "N° décision d’ouverture", "text"],
        ["opening_decision_date", "Date de décision d’ouverture", "date"],
        ["opening_decision_authority", "Autorité ayant délivré la décision", "text"],
        ["pharmacy_license", "N° autorisation / licence", "text"],
        ["order_registration", "Inscription à l’Ordre", "text"],
        ["titular_pharmacist", "Pharmacien titulaire", "text"],
        ["opening_hours", "Horaires habituels", "text:Lun–Sam : 08h–19h"],
        ["receipt_footer", "Message en bas des reçus", "text"],
      ],
      [
        ["thermal_paper_width", "Largeur imprimante thermique", "80=80 mm|58=58 mm"],
        ["invoice_pdf_mode", "PDF par défaut après vente", "A4=Facture A4|Thermique58=Petit ticket thermique 58 mm|Thermique80=Ticket thermique 80 mm"],
      ],
    ]);
    expect(settingsSections.map((section) => section.wide.map((field) => field.key))).toEqual([["address"], ["receipt_footer"], []]);
  });

  it.each([
    [0, "80", "80"],
    [0, "58", "58"],
    [0, "", "80"],
    [0, undefined, "80"],
    [0, "Thermique", "80"],
    [1, "Thermique80", "Thermique80"],
    [1, "Thermique", "A4"],
    [1, "", "A4"],
    [1, "a4", "A4"],
  ])("shows in choice %i the stored %j as %j", (index, stored, shown) => {
    const input = settingsSections[2].fields[index].input;
    if (input.kind !== "choice") throw new Error("a choice was expected");
    expect(shownChoice(stored, input.choices)).toBe(shown);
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
