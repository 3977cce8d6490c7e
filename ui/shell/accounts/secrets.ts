// Salted PBKDF2 hashes of passwords and secret answers, and their checks.

export const HASH_ITERATIONS = 150_000;

const encoder = new TextEncoder();

export function toHex(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

export function newSalt(): string {
  return toHex(crypto.getRandomValues(new Uint8Array(16)));
}

// The salt enters as its 32 hexadecimal characters, not the bytes they
// spell: stored hashes were made that way and must keep verifying.
export async function hashSecret(secret: string, salt: string): Promise<string> {
  const key = await crypto.subtle.importKey("raw", encoder.encode(secret), "PBKDF2", false, ["deriveBits"]);
  const bits = await crypto.subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt: encoder.encode(salt), iterations: HASH_ITERATIONS },
    key,
    256,
  );
  return toHex(new Uint8Array(bits));
}

// Answers compare without case, surrounding spaces or accents; letters with
// no canonical decomposition (œ, æ, ß) stay as typed.
export function normalizeAnswer(text: string | null | undefined): string {
  return (text ?? "")
    .trim()
    .toLocaleLowerCase("fr-FR")
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "");
}
