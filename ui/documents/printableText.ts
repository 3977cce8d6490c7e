// What the standard PDF faces can print: they hold the Windows-1252 (WinAnsi)
// repertoire only, and the generator writes anything else as stray bytes.

// The characters of Windows-1252 outside Latin-1.
const windowsExtras = new Set("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");

// Spaces the faces lack but whose no-break meaning they keep.
const asNoBreakSpace = new Set(["\u202F", "\u2009", "\u2007"]);

function printableCharacter(character: string): string {
  const code = character.codePointAt(0) ?? 0;
  // Line breaks stay: the generator writes one line per part.
  if (character === "\n" || character === "\r") return character;
  if ((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff) || windowsExtras.has(character)) return character;
  if (asNoBreakSpace.has(character)) return "\u00A0";
  if (character === "\u2212") return "-";
  return "?";
}

// Latin-1 without its control characters: printable as it stands, and
// already composed. Nearly every text is, and a list has a million of them.
const printableAsItStands = /^[\n\r\x20-\x7e\xa0-\xff]*$/;

// Composed first, so a letter typed as base + accent prints as the accented letter.
export function printableText(text: string): string {
  if (printableAsItStands.test(text)) return text;
  return Array.from(text.normalize("NFC"), printableCharacter).join("");
}
