import { describe, expect, it } from "vitest";
import { hashSecret, newSalt, normalizeAnswer, toHex } from "./secrets";

// Known answers from Python: hashlib.pbkdf2_hmac("sha256", secret.encode("utf-8"),
// salt.encode("ascii"), 150000, 32).hex() — the salt's hexadecimal text is the salt.
describe("hashSecret", () => {
  it.each([
    ["Élodie pass", "00112233445566778899aabbccddeeff", "42d3f48518c0a07a2157e5046a1bbd33b80ab3d44bc1eef8f82141b4e1966f4a"],
    ["motdepasse8", "0123456789abcdef0123456789abcdef", "f0b0d5bcecf6ea62c227ccacf567488fad736a1caf509d7872b22984187ecc6d"],
  ])("PBKDF2-SHA-256 of %j with salt %s", async (secret, salt, expected) => {
    expect(await hashSecret(secret, salt)).toBe(expected);
  });

  it("takes the secret exactly as given", async () => {
    const salt = "0123456789abcdef0123456789abcdef";
    expect(await hashSecret("motdepasse8 ", salt)).not.toBe(await hashSecret("motdepasse8", salt));
  });
});

describe("salts and hex", () => {
  it("draws 32 lower-case hexadecimal characters, new each time", () => {
    const first = newSalt();
    expect(first).toMatch(/^[0-9a-f]{32}$/);
    expect(newSalt()).not.toBe(first);
  });

  it("writes two digits per byte", () => {
    expect(toHex(new Uint8Array([0, 9, 16, 255]))).toBe("000910ff");
  });
});

describe("normalizeAnswer", () => {
  it.each([
    ["Élodie", "elodie"],
    ["ELODIE", "elodie"],
    ["  élodie \t", "elodie"],
    ["Antananarivo", "antananarivo"],
    ["  ANTANANARIVO  ", "antananarivo"],
    ["Antana narivo", "antana narivo"],
    ["Cœur", "cœur"],
    ["Æsir", "æsir"],
    ["Straße", "straße"],
    ["Ça va", "ca va"],
    ["", ""],
    [undefined, ""],
    [null, ""],
  ])("%j becomes %j", (typed, normalized) => {
    expect(normalizeAnswer(typed)).toBe(normalized);
  });

  it("keeps œ apart from oe", () => {
    expect(normalizeAnswer("Cœur")).not.toBe(normalizeAnswer("coeur"));
  });
});
