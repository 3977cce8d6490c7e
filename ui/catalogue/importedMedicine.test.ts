import { describe, expect, it } from "vitest";
import { medicineCells, rowIdentity } from "../db/medicineRow";
import { importedMedicine } from "./importedMedicine";
import type { ImportValue } from "./importRow";

const reading = (pairs: [string, ImportValue][]) => importedMedicine("M1", medicineCells([["Code", "M1"], ["Nom", "Médicament"], ...pairs]));

function medicine(pairs: [string, ImportValue][]) {
  const read = reading(pairs);
  if (!read.ok) throw new Error(read.reason);
  return read.medicine;
}

describe("importedMedicine", () => {
  it("gives the defaults to a row of a code and a name", () => {
    expect(medicine([])).toEqual({
      code: "M1",
      name: "Médicament",
      generic_name: "",
      category: "",
      form: "",
      dosage: "",
      unit: "Unité",
      purchase_unit: "Boîte",
      sub_unit: "",
      sale_unit: "Unité",
      sub_per_purchase: 1,
      detail_per_sub: 1,
      barcode: "",
      purchase_price: 0,
      sale_price: 0,
      sale_price_sub: 0,
      sale_price_purchase: 0,
      stock: 0,
      min_stock: 0,
      batch_number: "",
      expiry_date: "",
      prescription_required: 0,
      categoryName: null,
    });
  });

  it.each([
    { name: "purchase units × both factors", pairs: [["Stock conditionnements", 2], ["Sous-conditionnements par achat", 3], ["Détails par sous-conditionnement", 10]], stock: 60 },
    { name: "an empty purchase-unit stock falls to Stock", pairs: [["Stock conditionnements", ""], ["Stock", 45]], stock: 45 },
    { name: "a purchase-unit stock of 0 is kept", pairs: [["Stock conditionnements", 0], ["Stock", 45]], stock: 0 },
    { name: "a fraction of purchase units", pairs: [["Stock conditionnements", "1,25"], ["Nombre sous-conditionnements", 10], ["Nombre unités détail", 10]], stock: 125 },
    { name: "no float remainder from the factors", pairs: [["Stock conditionnements", "1,1"], ["Sous-conditionnements par achat", 3]], stock: 3.3 },
    { name: "Stock détail before Quantité", pairs: [["Quantité", 7], ["Stock détail", "1 234,5"]], stock: 1234.5 },
  ] satisfies { name: string; pairs: [string, ImportValue][]; stock: number }[])("stock: $name", ({ pairs, stock }) => {
    expect(medicine(pairs).stock).toBe(stock);
  });

  it.each([
    { cell: "" as ImportValue, factor: 1 },
    { cell: " " as ImportValue, factor: 1 },
    { cell: "2,5" as ImportValue, factor: 2.5 },
    { cell: "0.125" as ImportValue, factor: 0.125 },
  ])("factor cell $cell gives $factor", ({ cell, factor }) => {
    const found = medicine([["Détails par sous-conditionnement", cell], ["Sous-conditionnements par achat", cell]]);
    expect([found.detail_per_sub, found.sub_per_purchase]).toEqual([factor, factor]);
  });

  it.each(["0", 0, -4, "-1"] satisfies ImportValue[])("refuses a packaging of %j", (cell) => {
    expect(reading([["Détails par sous-conditionnement", cell]])).toEqual({
      ok: false,
      reason: `« ${cell} » : il faut un nombre supérieur à 0 (colonne « Détails par sous-conditionnement »)`,
    });
  });

  it.each([
    { name: "both derived", pairs: [["Prix détail", 150]], prices: [150, 1500, 4500] },
    { name: "a given 0 sub price stays, and so the purchase price", pairs: [["Prix détail", 150], ["Prix sous-conditionnement", 0]], prices: [150, 0, 0] },
    { name: "a given sub price feeds the purchase price", pairs: [["Prix détail", 150], ["Prix sous-conditionnement", "1 400"]], prices: [150, 1400, 4200] },
    { name: "Prix détail wins over Prix vente wherever it stands", pairs: [["Prix vente", 99], ["Prix détail", 150], ["Prix vente boîte", 5000]], prices: [150, 1500, 5000] },
    { name: "a given 0 box price reads 0", pairs: [["Prix détail", 150], ["Prix conditionnement", 0]], prices: [150, 1500, 0] },
  ] satisfies { name: string; pairs: [string, ImportValue][]; prices: number[] }[])("prices: $name", ({ pairs, prices }) => {
    const found = medicine([["Détails par sous-conditionnement", 10], ["Sous-conditionnements par achat", 3], ...pairs]);
    expect([found.sale_price, found.sale_price_sub, found.sale_price_purchase]).toEqual(prices);
  });

  it.each([
    ["Oui", 1],
    ["  OUI ", 1],
    [1, 1],
    [true, 1],
    ["obligatoire", 1],
    ["yes", 1],
    ["Non", 0],
    ["", 0],
    ["peut-être", 0],
  ] satisfies [ImportValue, number][])("prescription %j gives %i", (cell, flag) => {
    expect(medicine([["Ordonnance obligatoire", cell]]).prescription_required).toBe(flag);
  });

  it("keeps texts as read, numbers as their decimal text, and the category trimmed for its table", () => {
    const found = medicine([
      ["DCI", " Paracétamol "],
      ["Dosage", 500],
      ["Catégorie", "  Antalgique "],
      ["Unité vente", "Comprimé"],
      ["Unité", "Boîte"],
      ["Péremption", 46752],
      ["Seuil", "10"],
      ["Achat", "8 000"],
    ]);
    expect(found).toMatchObject({
      generic_name: " Paracétamol ",
      dosage: "500",
      category: "  Antalgique ",
      categoryName: "Antalgique",
      sale_unit: "Comprimé",
      unit: "Comprimé",
      purchase_unit: "Boîte",
      expiry_date: "2027-12-31",
      min_stock: 10,
      purchase_price: 8000,
    });
  });

  it.each([
    { name: "Stock", cell: "N/A" },
    { name: "Prix détail", cell: "gratuit" },
    { name: "Sous-conditionnements par achat", cell: "dix" },
    { name: "Stock conditionnements", cell: true },
    { name: "Prix achat", cell: new Date(2027, 11, 31) },
  ] satisfies { name: string; cell: ImportValue }[])("names the $name cell it cannot read", ({ name, cell }) => {
    const shown = cell instanceof Date ? "2027-12-31" : String(cell);
    expect(reading([["Prix détail", 150], [name, cell]])).toEqual({
      ok: false,
      reason: `« ${shown} » n’est pas un nombre lisible (colonne « ${name} »)`,
    });
  });

  it("takes the code and name trimmed, a blank first value stopping the search", () => {
    expect(rowIdentity(medicineCells([["Code produit", "  X "], ["Nom", "   "], ["Désignation", "D"]]))).toEqual({
      code: "X",
      name: "",
    });
  });
});

describe("an update's columns", () => {
  const stored = { sub_per_purchase: 3, detail_per_sub: 10, sale_price: 150, sale_price_sub: 1400, sale_price_purchase: 4000 };
  const update = (pairs: [string, ImportValue][]) => {
    const read = importedMedicine("M1", medicineCells([["Code", "M1"], ["Nom", "Médicament"], ...pairs]), stored);
    return read.ok ? { columns: read.columns, medicine: read.medicine } : { columns: [], medicine: read };
  };

  it.each([
    { name: "code and name only", pairs: [], columns: ["name"] },
    { name: "a detail price derives both level prices", pairs: [["Prix détail", 200]], columns: ["name", "sale_price", "sale_price_sub", "sale_price_purchase"] },
    { name: "a sub factor derives the purchase price", pairs: [["Nombre sous-conditionnements", 2]], columns: ["name", "sub_per_purchase", "sale_price_purchase"] },
    { name: "a stock in purchase units", pairs: [["Stock conditionnements", 2]], columns: ["name", "stock"] },
    { name: "the export's detail stock", pairs: [["Stock en détail", "12.5"]], columns: ["name", "stock"] },
    { name: "a detail unit names both unit columns", pairs: [["Unité vente", "Flacon"]], columns: ["name", "unit", "sale_unit"] },
    {
      name: "blank cells say nothing",
      pairs: [["Code-barres", ""], ["Sur ordonnance", " "], ["Prix détail", ""], ["Nombre sous-conditionnements", false], ["Stock conditionnements", ""], ["Stock", ""], ["Lot", "  "]],
      columns: ["name"],
    },
    { name: "a 0 is filled", pairs: [["Prix achat", 0], ["Stock", 0], ["Sur ordonnance", 0]], columns: ["name", "purchase_price", "stock", "prescription_required"] },
    { name: "a FALSE prescription flag is filled", pairs: [["Sur ordonnance", false]], columns: ["name", "prescription_required"] },
  ] satisfies { name: string; pairs: [string, ImportValue][]; columns: string[] }[])("$name", ({ pairs, columns }) => {
    expect(update(pairs).columns).toEqual(columns);
  });

  it.each([
    [false, 0],
    [true, 1],
    ["Oui", 1],
  ])("reads a prescription flag of %j as %j", (cell, flag) => {
    expect(update([["Sur ordonnance", cell]]).medicine).toMatchObject({ prescription_required: flag });
  });

  it("works a stock in purchase units and derived prices out with the stored packaging", () => {
    expect(update([["Stock conditionnements", 2], ["Prix détail", 200]]).medicine).toMatchObject({
      stock: 60,
      sale_price: 200,
      sale_price_sub: 2000,
      sale_price_purchase: 6000,
    });
    expect(update([["Nombre sous-conditionnements", 2]]).medicine).toMatchObject({ sale_price_sub: 1400, sale_price_purchase: 2800 });
  });
});
