import { describe, expect, it } from "vitest";
import { matchingRows } from "../shell/textSearch";
import { batchCell, catalogueIndex, expiryWatched, medicineCell, packagingCell, priceCell, stateBadge, stockCell } from "./productList";
import type { ProductRow } from "./productRow";
import { sampleProduct } from "./testing/sampleProduct";

const product = (changes: Partial<ProductRow>): ProductRow => ({ ...sampleProduct, ...changes });
const now = new Date(Date.UTC(2027, 0, 1, 15, 30));
const daysAfterToday = (days: number) => new Date(Date.UTC(2027, 0, 1 + days)).toISOString().slice(0, 10);

describe("catalogueIndex", () => {
  const list = [
    product({ id: 1, name: "Paracétamol 500 mg" }),
    product({ id: 2, name: "Éosine", category: "Antiseptique", code: "E-1" }),
    product({ id: 3, name: "Sirop", category: "Toux", generic_name: null, barcode: "3401" }),
  ];
  it.each([
    ["", [1, 2, 3]],
    ["PARA", [1]],
    ["paracetamol", []],
    ["éo", [2]],
    ["toux", [3]],
    ["340", [3]],
    ["e-1", [2]],
    [" para", []],
  ])("%j shows %j", (search, ids) => {
    expect(matchingRows(catalogueIndex(list), search).map((row) => row.id)).toEqual(ids);
  });
});

describe("stateBadge", () => {
  it.each([
    { changes: { stock: 0, min_stock: 0 }, label: "Stock faible", red: false },
    { changes: { stock: 5, min_stock: 10, expiry_date: daysAfterToday(30) }, label: "Stock faible", red: true },
    { changes: { expiry_date: daysAfterToday(90) }, label: "À surveiller", red: true },
    { changes: { expiry_date: daysAfterToday(91) }, label: "Disponible", red: false },
    { changes: { expiry_date: "2020-05-01" }, label: "À surveiller", red: true },
    { changes: { expiry_date: "" }, label: "Disponible", red: false },
    { changes: { expiry_date: "12/2027" }, label: "Disponible", red: false },
  ] satisfies { changes: Partial<ProductRow>; label: string; red: boolean }[])("$changes: $label", ({ changes, label, red }) => {
    const row = product(changes);
    expect(stateBadge(row, now).label).toBe(label);
    expect(expiryWatched(row, now)).toBe(red);
  });
});

describe("cells", () => {
  it("tell the sample medicine", () => {
    const row = product({ stock: 234, dosage: "500 mg", generic_name: "Paracétamol" });
    expect(medicineCell(row)).toEqual({ main: "Paracétamol 500 mg", sub: "MED-001 · 500 mg · Paracétamol" });
    expect(packagingCell(row)).toEqual({ main: "10 Plaquette / Boîte", sub: "10 Comprimé / Plaquette" });
    expect(batchCell(row)).toEqual({ main: "LOT-PARA-01", sub: "31/12/2027" });
    expect(priceCell(row)).toEqual({ main: "200 Ar", sub: "/Comprimé" });
    expect(stockCell(row)).toEqual({ main: "2 Boîte + 3 Plaquette + 4 Comprimé", sub: "234 Comprimé au total" });
  });

  it("tell a medicine without sub unit, batch or expiry", () => {
    const row = product({ sub_unit: "", sub_per_purchase: 1, detail_per_sub: 50, purchase_unit: "Carton", sale_unit: "Sachet", batch_number: "", expiry_date: "", stock: 0 });
    expect(medicineCell(row).sub).toBe("MED-001");
    expect(packagingCell(row)).toEqual({ main: "50 Sachet / Carton", sub: "Sans sous-conditionnement" });
    expect(batchCell(row)).toEqual({ main: "—", sub: "—" });
    expect(stockCell(row).main).toBe("0 Sachet");
  });
});
