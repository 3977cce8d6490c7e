// Text of HTML markup with its character references replaced.

// The Latin-1 names of HTML, U+00A0 to U+00FF in order, and the few others
// that word processors write.
const latin1Names =
  "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn sup2 sup3 acute " +
  "micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave Aacute Acirc Atilde Auml Aring AElig " +
  "Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash " +
  "Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc " +
  "euml igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml " +
  "yacute thorn yuml";

const htmlNames: Record<string, string> = {
  amp: "&",
  lt: "<",
  gt: ">",
  quot: '"',
  apos: "'",
  ...Object.fromEntries(latin1Names.split(" ").map((name, i) => [name, String.fromCharCode(0xa0 + i)])),
  OElig: "Œ",
  oelig: "œ",
  euro: "€",
  ndash: "–",
  mdash: "—",
  lsquo: "‘",
  rsquo: "’",
  sbquo: "‚",
  ldquo: "“",
  rdquo: "”",
  bdquo: "„",
  hellip: "…",
  bull: "•",
  trade: "™",
};

function numbered(digits: string): string {
  const code = digits[0] === "x" || digits[0] === "X" ? parseInt(digits.slice(1), 16) : parseInt(digits, 10);
  return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff) ? String.fromCodePoint(code) : "\uFFFD";
}

const reference = /&(#[xX][0-9a-fA-F]+|#[0-9]+|[A-Za-z][A-Za-z0-9]*);/g;
const htmlReplacer = (whole: string, name: string) => (name[0] === "#" ? numbered(name.slice(1)) : (htmlNames[name] ?? whole));

// Line breaks as a browser reads them: CR LF and a lone CR become LF.
export function htmlText(text: string): string {
  const lines = text.replace(/\r\n?/g, "\n");
  return lines.includes("&") ? lines.replace(reference, htmlReplacer) : lines;
}
