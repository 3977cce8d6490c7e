// A 5,000-row medicines workbook chosen on the medicines page, in the real
// window under Xvfb (run through bench/run.sh): the time from the choice to
// the closing message, the longest the page went without a frame meanwhile,
// and beside them the same rows stored by raw INSERTs in one transaction.
// Prints figures; asserts nothing.
import * as XLSX from "@e965/xlsx";
import { it } from "vitest";
import { importTemplateRow } from "../ui/catalogue/importFormat";
import { importedMedicine } from "../ui/catalogue/importedMedicine";
import { insertStatement } from "../ui/catalogue/importProducts";
import { medicineCells } from "../ui/db/medicineRow";
import { accountOf, firstLogin, giveFirstPasswords } from "../e2e/pharmacy";
import { isolatedHome, Session } from "../e2e/webdriver";
import { frameGapWatch } from "./window";

const rowCount = 5000;

// One medicine of the template's columns.
function templateLine(prefix: string, i: number): [string, string | number][] {
  return importTemplateRow.map(([header, sample]) => {
    if (header === "Code") return [header, `${prefix}-${String(i).padStart(5, "0")}`];
    if (header === "Nom") return [header, `Médicament ${i} 500 mg`];
    if (header === "Catégorie") return [header, `Catégorie ${i % 25}`];
    if (header === "Code-barres") return [header, `340093${String(i).padStart(7, "0")}`];
    return [header, sample];
  });
}

// The rows in a workbook with shared strings, as spreadsheet programs write it.
function workbookBytes(prefix: string): Uint8Array {
  const headers = importTemplateRow.map(([header]) => header);
  const lines = Array.from({ length: rowCount }, (_, i) => templateLine(prefix, i).map(([, value]) => value));
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, XLSX.utils.aoa_to_sheet([headers, ...lines]), "Médicaments");
  const written: unknown = XLSX.write(workbook, { type: "array", bookType: "xlsx", bookSST: true, compression: true });
  if (!(written instanceof ArrayBuffer)) throw new Error("XLSX non écrit");
  return new Uint8Array(written);
}

// The medicine of one template line, which the import reads whole.
function lineMedicine(prefix: string, i: number) {
  const code = `${prefix}-${String(i).padStart(5, "0")}`;
  const reading = importedMedicine(code, medicineCells(templateLine(prefix, i)));
  if (!reading.ok) throw new Error(`ligne ${i} illisible`);
  return reading.medicine;
}

// The INSERT the import sends for these rows, sent raw in one transaction.
function rawStatements(prefix: string) {
  return [insertStatement(Array.from({ length: rowCount }, (_, i) => lineMedicine(prefix, i)))];
}

it("prints the time to import a 5,000-row workbook beside raw inserts of its rows", async () => {
  const session = await Session.start(isolatedHome().env);
  try {
    await giveFirstPasswords(session);
    await firstLogin(session, accountOf("manager"));
    await session.click(await session.button("Médicaments"));
    await session.waitFor('input[type="file"][accept*=".xlsx"]');

    const bytes = workbookBytes("IMP");
    const outcome = await session.executeAsync<{ ms: number; stall: number; message: string; counts: string[] }>(
      `
      const [base64] = args;
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const input = document.querySelector('input[type="file"][accept*=".xlsx"]');
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], "medicaments.xlsx"));
      input.files = transfer.files;
      ${frameGapWatch}
      const counts = new Map();
      const start = performance.now();
      input.dispatchEvent(new Event("change", { bubbles: true }));
      for (;;) {
        const busy = document.querySelector("button[aria-busy]");
        if (busy && !counts.has(busy.textContent)) counts.set(busy.textContent, performance.now() - start);
        const toast = document.querySelector(".toast span");
        if (toast && /^Import (terminé|impossible)/.test(toast.textContent ?? "")) {
          running = false;
          return { ms: performance.now() - start, stall, message: toast.textContent, counts: [...counts].map(([text, at]) => at.toFixed(0) + " ms " + text) };
        }
        await new Promise((wait) => setTimeout(wait, 5));
      }`,
      [Buffer.from(bytes).toString("base64")],
    );

    const statements = rawStatements("RAW");
    const rawMs = await session.executeAsync<number>(
      `
      const [statements] = args;
      const start = performance.now();
      await window.__ZANVEK__.invoke("execute_sqlite_transaction", { statements });
      return performance.now() - start;`,
      [statements],
    );

    console.log(
      `catalogue import of ${rowCount} rows (${(bytes.length / 1024).toFixed(0)} KiB XLSX): ${outcome.ms.toFixed(0)} ms ` +
        `from the choice to "${outcome.message}"; longest frame gap ${outcome.stall.toFixed(0)} ms; ` +
        `raw INSERTs of ${rowCount} rows in one transaction: ${rawMs.toFixed(0)} ms ` +
        `(import / raw ${(outcome.ms / rawMs).toFixed(1)}×); counts shown: ${outcome.counts.join(" | ")}`,
    );
  } finally {
    await session.close();
  }
});
