// Test support: reads a saved PDF back through poppler's command-line tools.
import { execFileSync } from "node:child_process";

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
