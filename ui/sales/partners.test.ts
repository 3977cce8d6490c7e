import { describe, expect, it } from "vitest";
import {
  matchesPartner,
  partnerDeleteStatement,
  partnerInitials,
  partnerSaveRefusal,
  partnerSaveStatement,
  taxNumbersLine,
  type PartnerTable,
} from "./partners";
import type { PartnerRow } from "./products";

const dupont: PartnerRow = { id: 1, name: "Dupont", phone: "034 11", address: "Lot II Analakely", nif: null, stat: null };

describe("matchesPartner", () => {
  it.each([
    ["dupont", true],
    ["034", true],
    ["ANALAKELY", true],
    ["", true],
    ["dupont ", false],
    ["é", false],
  ])("search %j: %s", (text, shown) => {
    expect(matchesPartner(dupont, text)).toBe(shown);
  });

  it("finds é only in é, and reads a missing value as empty", () => {
    expect(matchesPartner({ id: 2, name: "Pharmacie Église", phone: null, address: null }, "é")).toBe(true);
    expect(matchesPartner({ id: 2, name: "Eglise", phone: null, address: null }, "é")).toBe(false);
  });
});

describe("card texts", () => {
  it.each([
    [{ nif: "", stat: "" }, null],
    [{ nif: "123", stat: "" }, "NIF 123 · STAT —"],
    [{ nif: null, stat: "456" }, "NIF — · STAT 456"],
  ])("tax numbers %j", (numbers, line) => {
    expect(taxNumbersLine({ ...dupont, ...numbers })).toBe(line);
  });

  it.each([
    ["Dupont", "DU"],
    ["x", "X"],
    ["élodie", "ÉL"],
  ])("avatar of %s", (name, letters) => {
    expect(partnerInitials(name)).toBe(letters);
  });
});

describe("partner statements", () => {
  const form = { name: "  Rakoto ", phone: " 032 ", address: " Tana\n", nif: " N1 ", stat: " S1 " };
  const saves: [PartnerTable, number | null, string, unknown[]][] = [
    ["customers", null, "INSERT INTO customers(name,phone,address) VALUES ($1,$2,$3)", ["Rakoto", "032", "Tana"]],
    ["customers", 5, "UPDATE customers SET name=$1,phone=$2,address=$3 WHERE id=$4", ["Rakoto", "032", "Tana", 5]],
    ["suppliers", null, "INSERT INTO suppliers(name,phone,address,nif,stat) VALUES ($1,$2,$3,$4,$5)",
      ["Rakoto", "032", "Tana", "N1", "S1"]],
    ["suppliers", 6, "UPDATE suppliers SET name=$1,phone=$2,address=$3,nif=$4,stat=$5 WHERE id=$6",
      ["Rakoto", "032", "Tana", "N1", "S1", 6]],
  ];
  it.each(saves)("%s, edited id %s", (table, id, sql, params) => {
    expect(partnerSaveStatement(table, form, id)).toEqual({ sql, params });
  });

  it.each([
    ["Rakoto", null],
    [" R ", null],
    ["", "Nom complet / Raison sociale : valeur obligatoire"],
    ["   \u00a0", "Nom complet / Raison sociale : valeur obligatoire"],
  ])("a name %j is refused with %j", (name, refusal) => {
    expect(partnerSaveRefusal({ ...form, name })).toBe(refusal);
  });

  it("deletes from the tab's own table", () => {
    expect(partnerDeleteStatement("customers", 3)).toMatchObject({ sql: expect.stringMatching(/^DELETE FROM customers WHERE id=\$1 /), params: [3] });
    expect(partnerDeleteStatement("suppliers", 3)).toEqual({ sql: "DELETE FROM suppliers WHERE id=$1", params: [3] });
  });
});
