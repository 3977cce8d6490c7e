import { describe, expect, it } from "vitest";
import { avatarInitials } from "./initials";

describe("avatar initials", () => {
  it.each([
    ["Gérant", "Gérant", "G"],
    ["Gestionnaire de stock", "Gestionnaire de stock", "GD"],
    ["  rova   rakoto  andria ", "Vendeur", "RR"],
    ["", "Vendeur", "V"],
    ["", "", "U"],
    ["   ", "Vendeur", ""],
    ["élodie", "", "É"],
  ])("%j as %j gives %j", (fullName, roleLabel, expected) => {
    expect(avatarInitials(fullName, roleLabel)).toBe(expected);
  });
});
