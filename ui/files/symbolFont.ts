// The characters of the Symbol font, which Word stores as the font's own
// codes (w:sym, or a Symbol-font run's text), by code from 0x20 on. Its "m" is written as the micro sign,
// the character a dose in µg is typed with.

const low =
  " !∀#∃%&∋()∗+,−./0123456789:;<=>?≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_‾αβχδεφγηιϕκλµνοπθρστυϖωξψζ{|}∼";
const high =
  "€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓°±″≥×∝∂•÷≠≡≈…⏐⎯↵ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓◊〈®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪\uFFFD〉∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭";

// The character of code `code` (its low byte, as Word may add 0xF000).
export function symbolCharacter(code: number): string | undefined {
  const byte = code & 0xff;
  if (byte >= 0x20 && byte < 0x20 + low.length) return low[byte - 0x20];
  if (byte >= 0xa0 && byte < 0xa0 + high.length) return high[byte - 0xa0];
  return undefined;
}

// A Symbol-font run's text as it shows: its codes 0x20–0xFF, or the same
// codes in the private-use block Word writes them as, are the font's own.
export function symbolFontText(text: string): string {
  let shown = "";
  for (const character of text) {
    const code = character.codePointAt(0) ?? 0;
    const own = (code >= 0x20 && code <= 0xff) || (code >= 0xf020 && code <= 0xf0ff);
    shown += (own && symbolCharacter(code)) || character;
  }
  return shown;
}
