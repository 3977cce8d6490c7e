// Large medicine and stock files chosen in the real window under Xvfb (run
// through bench/run.sh), each in a fresh window: 20,000 medicines as CSV,
// XLSX, DOCX and DOC on the medicines page and as an XLSX stock sheet on the
// inventory page, then files at the import's bounds. Prints, for each, the
// time from the choice to the closing message, the web process's peak
// (VmHWM, started again once the file is in the page) beside its size before
// the choice, and the longest the page went without a frame. Last, zips
// that lie about what they hold and damaged files (nested millions deep, a
// quote left open). Asserts nothing.
import * as XLSX from "@e965/xlsx";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { it } from "vitest";
import { importTemplateRow } from "../ui/catalogue/importFormat";
import { wordTemplateHtml } from "../ui/catalogue/importTemplates";
import { stockTemplateRow } from "../ui/stock/stockSheet";
import { honestDocument, longTextRun, lyingWorkbooks, nestedRuns, wordZip, workbookParts } from "../ui/files/testing/hostileZips";
import { zipOf } from "../ui/files/testing/zipWriter";
import { startSignedIn } from "../e2e/pharmacy";
import { isolatedHome, type Session } from "../e2e/webdriver";
import { frameGapWatch, resetPeak, webProcessMemory } from "./window";

type Line = (string | number)[];

const templateHeaders = importTemplateRow.map(([header]) => header);

// One medicine of the import template's columns.
function medicine(i: number): Line {
  return importTemplateRow.map(([header, sample]) => {
    if (header === "Code") return `MED-${String(i).padStart(6, "0")}`;
    if (header === "Nom") return `Médicament ${i} 500 mg`;
    if (header === "Catégorie") return `Catégorie ${i % 25}`;
    if (header === "Code-barres") return `340093${String(i).padStart(7, "0")}`;
    return sample;
  });
}

function lines(count: number, line: (i: number) => Line): Line[] {
  return Array.from({ length: count }, (_, i) => line(i));
}

// As a French spreadsheet program saves it: ";" between fields, UTF-8 with its mark.
function csvBytes(head: Line, body: Line[]): Uint8Array {
  const text = [head, ...body].map((line) => line.map((cell) => String(cell).replace(".", ",")).join(";")).join("\r\n");
  return new TextEncoder().encode(`\uFEFF${text}\r\n`);
}

function xlsxBytes(head: Line, body: Line[], bookType: "xlsx" | "biff8" = "xlsx"): Uint8Array {
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, XLSX.utils.aoa_to_sheet([head, ...body]), "Feuille1");
  const written: unknown = XLSX.write(workbook, { type: "array", bookType, bookSST: true, compression: true });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");
  return new Uint8Array(written);
}

const escaped = (value: string | number) =>
  String(value).replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");

// A table cell as Word writes one: width, paragraph and run properties.
const wordCell = (value: string | number) =>
  `<w:tc><w:tcPr><w:tcW w:w="1134" w:type="dxa"/></w:tcPr><w:p w:rsidR="00A1B2C3" w:rsidRDefault="00A1B2C3">` +
  `<w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:r><w:rPr><w:sz w:val="18"/></w:rPr>` +
  `<w:t xml:space="preserve">${escaped(value)}</w:t></w:r></w:p></w:tc>`;

function docxBytes(head: Line, body: Line[]): Uint8Array {
  const rows = [head, ...body].map((line) => `<w:tr w:rsidR="00A1B2C3">${line.map(wordCell).join("")}</w:tr>`).join("");
  const parts: Record<string, string> = {
    "[Content_Types].xml":
      '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
    "_rels/.rels":
      '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
    "word/document.xml":
      '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>' +
      '<w:p><w:r><w:t>MODÈLE D’IMPORT DES MÉDICAMENTS</w:t></w:r></w:p><w:tbl><w:tblPr><w:tblStyle w:val="Grille"/><w:tblW w:w="0" w:type="auto"/></w:tblPr>' +
      `${rows}</w:tbl><w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/></w:sectPr></w:body></w:document>`,
  };
  return zipped(parts);
}

// Deflated by the zip program, as word processors deflate: the spreadsheet
// library's own zip writer makes files several times larger.
function zipped(parts: Record<string, string>): Uint8Array {
  const folder = mkdtempSync(join(tmpdir(), "zanvek-docx-"));
  try {
    for (const [path, content] of Object.entries(parts)) {
      mkdirSync(dirname(join(folder, path)), { recursive: true });
      writeFileSync(join(folder, path), content);
    }
    execFileSync("zip", ["-q", "-X", "-r", "document.docx", ...Object.keys(parts)], { cwd: folder });
    return new Uint8Array(readFileSync(join(folder, "document.docx")));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The Word template filled in: its HTML table under a .doc name.
function docBytes(_head: Line, body: Line[]): Uint8Array {
  const rows = body.map((line) => `<tr>${line.map((value) => `<td>${escaped(value)}</td>`).join("")}</tr>`).join("");
  return new TextEncoder().encode(`\uFEFF${wordTemplateHtml().replace(/<tr><td>.*?<\/tr>/, rows)}`);
}

const stockHeaders = Object.keys(stockTemplateRow);
function stockLine(i: number): Line {
  return Object.entries(stockTemplateRow).map(([header, sample]) => {
    if (header === "Code") return `STK-${String(i).padStart(6, "0")}`;
    if (header === "Nom") return `Médicament ${i} 500 mg`;
    return sample;
  });
}

// Many short cells: as many lines and cells as the bounds let in.
const wideHeaders = Array.from({ length: 30 }, (_, c) => (c === 0 ? "Code" : c === 1 ? "Nom" : `Colonne ${c}`));
const wideLine = (i: number): Line => wideHeaders.map((_, c) => (c === 0 ? `W${i}` : c === 1 ? `N${i}` : c));

// The most cells a file under the size bound holds: "1;1;…", 250 a line.
const oneCharacterLine = (): Line => Array.from({ length: 250 }, () => 1);
const numberLine = (i: number): Line => Array.from({ length: 45 }, (_, c) => i + c);

interface Outcome {
  ms: number;
  stall: number;
  message: string;
  // When the import button's text changed: what it showed.
  steps: string[];
}

// Puts the file in the page's file input, without choosing it yet: the
// bench's own copies of the bytes are made before the peak is measured.
async function place(session: Session, accept: string, name: string, bytes: Uint8Array): Promise<void> {
  await session.executeAsync<void>(
    `
    const [accept, name, base64] = args;
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name));
    document.querySelector('input[type="file"][accept="' + accept + '"]').files = transfer.files;`,
    [accept, name, Buffer.from(bytes).toString("base64")],
  );
}

// Chooses the placed file and waits for the import's message, then for the
// lists the page reloads after it.
async function choose(session: Session, accept: string): Promise<Outcome> {
  await session.execute<void>(
    `
    const [accept] = arguments;
    const input = document.querySelector('input[type="file"][accept="' + accept + '"]');
    ${frameGapWatch}
    const start = performance.now();
    window.__importOutcome = null;
    input.dispatchEvent(new Event("change", { bubbles: true }));
    const shown = [];
    (async () => {
      for (;;) {
        const busy = document.querySelector("button[aria-busy]")?.textContent ?? "";
        if (busy !== (shown[shown.length - 1]?.[1] ?? "")) shown.push([performance.now() - start, busy]);
        const toast = [...document.querySelectorAll(".toast span")].find((span) => /^Import (terminé|impossible)/.test(span.textContent ?? ""));
        if (toast) {
          const ms = performance.now() - start;
          await new Promise((wait) => setTimeout(wait, 3000));
          running = false;
          const steps = shown.filter(([, text], i) => i === 0 || !/\\d/.test(text) || i === shown.length - 1 || !/\\d/.test(shown[i - 1][1]) || !/\\d/.test(shown[i + 1][1]));
          window.__importOutcome = { ms, stall, message: toast.textContent, steps: steps.map(([at, text]) => (at / 1000).toFixed(1) + " s " + (text || "(libre)")) };
          return;
        }
        await new Promise((wait) => setTimeout(wait, 5));
      }
    })();`,
    [accept],
  );
  const until = Date.now() + 900_000;
  while (Date.now() < until) {
    const outcome = await session.execute<Outcome | null>("return window.__importOutcome;");
    if (outcome) return outcome;
    await new Promise((wait) => setTimeout(wait, 500));
  }
  throw new Error("no message after 15 minutes");
}

interface Case {
  label: string;
  page: "Médicaments" | "Inventaires & lots";
  name: string;
  bytes: () => Uint8Array;
}

const catalogueAccept = ".csv,.xlsx,.xls,.doc,.docx";
const stockAccept = ".csv,.xlsx,.xls";
const twenty = () => lines(20_000, medicine);

const cases: Case[] = [
  { label: "CSV, 20,000 medicines", page: "Médicaments", name: "medicaments.csv", bytes: () => csvBytes(templateHeaders, twenty()) },
  { label: "XLSX, 20,000 medicines", page: "Médicaments", name: "medicaments.xlsx", bytes: () => xlsxBytes(templateHeaders, twenty()) },
  {
    label: "XLS, 20,000 medicines",
    page: "Médicaments",
    name: "medicaments.xls",
    bytes: () => xlsxBytes(templateHeaders, twenty(), "biff8"),
  },
  { label: "DOCX, 20,000 medicines", page: "Médicaments", name: "medicaments.docx", bytes: () => docxBytes(templateHeaders, twenty()) },
  { label: "DOC (Word template), 20,000 medicines", page: "Médicaments", name: "medicaments.doc", bytes: () => docBytes(templateHeaders, twenty()) },
  {
    label: "stock sheet XLSX, 20,000 medicines",
    page: "Inventaires & lots",
    name: "stock.xlsx",
    bytes: () => xlsxBytes(stockHeaders, lines(20_000, stockLine)),
  },
  {
    label: "XLSX, 40,000 medicines (the line bound)",
    page: "Médicaments",
    name: "limite.xlsx",
    bytes: () => xlsxBytes(templateHeaders, lines(40_000, medicine)),
  },
  {
    label: "DOCX, 40,000 medicines (the line bound)",
    page: "Médicaments",
    name: "limite.docx",
    bytes: () => docxBytes(templateHeaders, lines(40_000, medicine)),
  },
  {
    label: "CSV, 33,333 lines of 30 short cells (the cell bound)",
    page: "Médicaments",
    name: "cases.csv",
    bytes: () => csvBytes(wideHeaders, lines(33_332, wideLine)),
  },
  {
    label: "CSV, 20 Mo of one-character cells (over the cell bound)",
    page: "Médicaments",
    name: "serre.csv",
    bytes: () => csvBytes(oneCharacterLine(), lines(39_999, oneCharacterLine)),
  },
  {
    label: "XLSX, 40,000 lines of 45 numbers (over the cell bound, near the content bound)",
    page: "Médicaments",
    name: "serre.xlsx",
    bytes: () => xlsxBytes(numberLine(0), lines(39_999, numberLine)),
  },
  {
    label: "CSV, 40,001 lines (over the line bound)",
    page: "Médicaments",
    name: "trop.csv",
    bytes: () => csvBytes(templateHeaders, lines(40_001, medicine)),
  },
  { label: "DOCX, one text run of 500 MiB", page: "Médicaments", name: "texte.docx", bytes: longTextRun },
  { label: "DOCX, 8 million runs nested", page: "Médicaments", name: "imbrique.docx", bytes: () => nestedRuns(8_000_000) },
  { label: "DOCX, 32 million runs nested", page: "Médicaments", name: "imbrique32.docx", bytes: () => nestedRuns(32_000_000) },
  {
    label: "CSV, 20,000 medicines, a quote left open on line 2",
    page: "Médicaments",
    name: "guillemet.csv",
    bytes: () => csvBytes(templateHeaders, lines(20_000, (i) => (i === 0 ? medicine(i).map((cell, c) => (c === 1 ? `"${cell}` : cell)) : medicine(i)))),
  },
  {
    label: "DOCX whose own headers declare 4 GiB",
    page: "Médicaments",
    name: "tailles.docx",
    bytes: () => wordZip({ ...honestDocument(), localDeclared: 4 * 1024 ** 3 - 2 }),
  },
  ...lyingWorkbooks.map(({ name, bytes }) => ({ label: `XLSX that lies (${name})`, page: "Médicaments" as const, name, bytes })),
  {
    label: "XLSX, 5,000 entries over one stream",
    page: "Inventaires & lots",
    name: "recouvre.xlsx",
    bytes: () => zipOf([...workbookParts(), ...Array.from({ length: 5_000 }, (_, i) => ({ name: `x/${i}.xml`, stored: new Uint8Array(), size: 0, sameAs: 0 }))]),
  },
];

it.each(cases)("prints the import of $label", async ({ label, page, name, bytes }) => {
  const file = bytes();
  const { home, env } = isolatedHome();
  const session = await startSignedIn(env, "manager");
  try {
    await session.click(await session.button(page));
    const accept = page === "Médicaments" ? catalogueAccept : stockAccept;
    await session.waitFor(`input[type="file"][accept="${accept}"]`);
    await place(session, accept, name, file);
    await new Promise((wait) => setTimeout(wait, 2000));
    resetPeak(home, "WebKitWebProcess");
    const before = webProcessMemory(home);
    const outcome = await choose(session, accept);
    const after = webProcessMemory(home);
    console.log(
      `${label} (${(file.length / 1024 / 1024).toFixed(2)} Mo): ${(outcome.ms / 1000).toFixed(1)} s to "${outcome.message.slice(0, 90)}"; ` +
        `web process peak ${after.peakMb.toFixed(0)} MiB (${before.rssMb.toFixed(0)} MiB before the choice); ` +
        `longest frame gap ${(outcome.stall / 1000).toFixed(2)} s; button: ${outcome.steps.join(" | ")}`,
    );
  } finally {
    await session.close();
  }
});
