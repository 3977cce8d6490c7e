// Test support: reads a saved PDF back through poppler's command-line tools.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const pointInMm = 25.4 / 72;

export function pdfText(path: string): string {
  return execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" });
}

// The text of each page, in order.
export function pdfPageTexts(path: string): string[] {
  return pdfText(path).split("\f").slice(0, -1);
}

export interface PdfInfo {
  pages: number;
  // First page, millimetres, rounded to 0.1.
  width: number;
  height: number;
}

export function pdfInfo(path: string): PdfInfo {
  const info = execFileSync("pdfinfo", [path], { encoding: "utf8" });
  const pages = Number(/^Pages:\s+(\d+)/m.exec(info)?.[1]);
  const size = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info);
  const mm = (points: string | undefined) => Math.round(Number(points) * pointInMm * 10) / 10;
  return { pages, width: mm(size?.[1]), height: mm(size?.[2]) };
}

export interface WordBox {
  page: number;
  text: string;
  // Millimetres from the top-left corner.
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

function decodeEntities(text: string): string {
  return text.replaceAll("&lt;", "<").replaceAll("&gt;", ">").replaceAll("&quot;", '"').replaceAll("&apos;", "'").replaceAll("&amp;", "&");
}

export function pdfWords(path: string): WordBox[] {
  const html = execFileSync("pdftotext", ["-bbox", path, "-"], { encoding: "utf8" });
  const words: WordBox[] = [];
  let page = 0;
  for (const line of html.split("\n")) {
    if (line.includes("<page ")) page += 1;
    const word = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)<\/word>/.exec(line);
    if (!word) continue;
    const [, xMin, yMin, xMax, yMax, text] = word;
    words.push({
      page,
      text: decodeEntities(text),
      xMin: Number(xMin) * pointInMm,
      yMin: Number(yMin) * pointInMm,
      xMax: Number(xMax) * pointInMm,
      yMax: Number(yMax) * pointInMm,
    });
  }
  return words;
}

// The first word with this exact text (on the given page when asked).
export function wordAt(words: readonly WordBox[], text: string, page?: number): WordBox {
  const found = words.find((word) => word.text === text && (page === undefined || word.page === page));
  if (!found) throw new Error(`no word "${text}" in the document`);
  return found;
}

// Words whose baselines lie within this of each other stand on one line.
const sameLine = 0.3;

// The words of `first`'s page from it on, in reading order: line by line from
// the top, each line from the left.
export function wordsFrom(words: readonly WordBox[], first: WordBox): WordBox[] {
  const ordered = words
    .filter((word) => word.page === first.page)
    .sort((a, b) => (Math.abs(a.yMax - b.yMax) < sameLine ? a.xMin - b.xMin : a.yMax - b.yMax));
  return ordered.slice(ordered.indexOf(first));
}

export interface PrintableBox {
  // Millimetres from the top-left corner.
  left: number;
  top: number;
  right: number;
  bottom: number;
}

// Poppler's glyph widths differ a little from the generator's (kerning): a
// right-aligned text may end up to half a millimetre past its x.
const edgeTolerance = 0.5;

export function wordsOutside(words: readonly WordBox[], box: PrintableBox): WordBox[] {
  return words.filter(
    (word) =>
      word.xMin < box.left - edgeTolerance ||
      word.xMax > box.right + edgeTolerance ||
      word.yMin < box.top - edgeTolerance ||
      word.yMax > box.bottom + edgeTolerance,
  );
}

// Boxes of words on neighbouring lines or side by side may touch by a hair.
const overlapTolerance = 0.2;

function overlap(a: WordBox, b: WordBox): boolean {
  const across = Math.min(a.xMax, b.xMax) - Math.max(a.xMin, b.xMin);
  const down = Math.min(a.yMax, b.yMax) - Math.max(a.yMin, b.yMin);
  return a.page === b.page && across > overlapTolerance && down > overlapTolerance;
}

// Each pair of words whose boxes overlap, as "first / second (page n)".
export function overlappingWords(words: readonly WordBox[]): string[] {
  const pairs: string[] = [];
  words.forEach((word, index) => {
    for (const other of words.slice(index + 1)) if (overlap(word, other)) pairs.push(`${word.text} / ${other.text} (page ${word.page})`);
  });
  return pairs;
}

const artifacts = resolve(dirname(fileURLToPath(import.meta.url)), "../../test-artifacts");

// Page images (name-1.png, name-2.png, …) for a person to look at.
export function writePageImages(path: string, name: string): void {
  mkdirSync(artifacts, { recursive: true });
  execFileSync("pdftoppm", ["-png", "-r", "100", path, join(artifacts, name)]);
}
