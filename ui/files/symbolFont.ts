// The characters of the Symbol font, which Word stores as the font's own
// codes (w:sym), by code from 0x20 on. Its "m" is written as the micro sign,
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
