import { describe, expect, it } from "vitest";
import { normalizeHeader } from "./medicineColumns";

describe("normalizeHeader", () => {
  it.each([
    ["Code-barres", "code_barres"],
    ["Nom générique", "nom_generique"],
    ["Sous-conditionnements par achat", "sous_conditionnements_par_achat"],
    ["Date péremption", "date_peremption"],
    ["  DATE PÉREMPTION * ", "date_peremption"],
    ["Date peremption:", "date_peremption"],
    ["PRIX-ACHAT", "prix_achat"],
    ["__Lot__", "lot"],
    ["  Unité  détail ", "unite_detail"],
    ["__N° de lot!", "n_de_lot"],
    ["", ""],
  ])("%j gives %j", (header, name) => {
    expect(normalizeHeader(header)).toBe(name);
  });
});
