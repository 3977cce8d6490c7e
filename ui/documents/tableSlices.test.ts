// A long list drawn in slices prints the very pages one drawing of the whole
// list prints: same column widths (even when the widest row comes late),
// same page breaks, stripes that go on across slices.
import type { jsPDF } from "jspdf";
import { describe, expect, it } from "vitest";
import { createDocument } from "./pdfDocument";
import { drawTable, type TableRow } from "./table";
import { isLongList, rowsPerSlice } from "./tableSlices";

// Line width and stroke grey are set again where each slice starts: they
// leave no mark on the page.
const noMark = /^[0-9.]+ (G|w)$/;

function pageContents(document: jsPDF): string[] {
  const pages = document.internal.pages as unknown as string[][];
  return pages.slice(1).map((page) =>
    page
      .join("\n")
      .split("\n")
      .filter((line) => line !== "" && !noMark.test(line))
      .join("\n"),
  );
}

interface Case {
  label: string;
  orientation: "portrait" | "landscape";
  fontSize: number;
  rows: string[][];
}

const medicine = (i: number): string[] => [
  `MED${String(i).padStart(5, "0")}`,
  `Paracétamol ${i % 97} mg comprimé${i % 11 === 0 ? " pelliculé sécable, boîte de 100 sous plaquettes thermoformées" : ""}`,
  `${i % 50} Boîte + ${i % 7} Plaquette`,
  `${(i * 131) % 900_000} Ar`,
];

const cases: Case[] = [
  {
    label: "rows of two heights, some wrapped",
    orientation: "portrait",
    fontSize: 8,
    rows: Array.from({ length: 2_600 }, (_, i) => medicine(i)),
  },
  {
    label: "the widest name and the longest word in the last slice",
    orientation: "landscape",
    fontSize: 9,
    rows: Array.from({ length: 2_300 }, (_, i) =>
      i === 2_250 ? ["MED-LONG", "Amoxicilline/acide-clavulanique-suspension-buvable-nourrisson", "1 Flacon", "1.250.000 Ar"] : medicine(i),
    ),
  },
];

async function drawn({ orientation, fontSize }: Case, body: TableRow[]): Promise<string[]> {
  const document = await createDocument({ format: "a4", orientation });
  document.text("En-tête de la première page", 14, 20);
  drawTable(document, {
    startY: 51,
    head: [["Code", "Médicament", "Stock", "Valeur"]],
    body,
    foot: [["Total", "", "", "9.999.999 Ar"]],
    fontSize,
    columnAlign: { 2: "right", 3: "right" },
  });
  return pageContents(document);
}

describe("a long list drawn in slices", () => {
  it.each(cases)("prints the pages of one drawing: $label", async (listCase) => {
    expect(isLongList(listCase.rows)).toBe(true);
    const sliced = await drawn(listCase, listCase.rows);
    // One cell given as an object: the list is drawn in one go.
    const [first, ...others] = listCase.rows;
    const whole = await drawn(listCase, [[{ content: first[0] }, ...first.slice(1)], ...others]);
    expect(sliced.length).toBeGreaterThan((2 * rowsPerSlice) / 40);
    expect(sliced.length).toBe(whole.length);
    sliced.forEach((page, index) => expect(page, `page ${index + 1}`).toBe(whole[index]));
  });
});
