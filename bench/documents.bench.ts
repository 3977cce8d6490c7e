// The longest documents of a pharmacy of real size (20,000 medicines, 3 years
// of sales), made as the person makes them in the real window: the complete
// stock state and the sales journal of the three years, from the reports page.
// Prints, per document: the click to the save dialog (drawing), the dialog
// answered to the file written, their sum, the longest time the page did not
// answer, the peak memory of the web process and of the host, the file's size
// and pages. Each document has a window of its own, so each peak is its own.
// Asserts nothing.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { answerDialog, visibleWindow } from "../e2e/x11";
import { localIsoDate } from "../ui/db/format";
import { pharmacyDatabase } from "./pharmacy";
import { logInAsManager, pageHelpers, processMemory, webProcessMemory, windowOn } from "./window";

const saveTitle = "MESSAGE IMPORTANT - Enregistrer le PDF";
const questionTitle = "MESSAGE IMPORTANT";
const pause = (ms: number) => new Promise((wait) => setTimeout(wait, ms));

interface Case {
  label: string;
  button: string;
  // The first day of the period read before the click; none keeps the page's.
  since?: string;
}

async function until<T>(probe: () => T | undefined, what: string, timeoutMs = 900_000): Promise<T> {
  const started = Date.now();
  for (;;) {
    const found = probe();
    if (found !== undefined) return found;
    if (Date.now() - started > timeoutMs) throw new Error(`${what}: not seen after ${timeoutMs / 1000} s`);
    await pause(50);
  }
}

const cases: Case[] = [
  { label: "complete stock state", button: "État complet du stock" },
  { label: "sales journal of 3 years", button: "Journal des ventes", since: localIsoDate(new Date(Date.now() - (3 * 365 + 1) * 86_400_000)) },
];

it.each(cases)("prints the $label made in the real window", async ({ label, button, since }) => {
  const db = await pharmacyDatabase({ medicines: 20_000, years: 3 });
  const folder = mkdtempSync(join(tmpdir(), "zanvek-documents-bench-"));
  const file = join(folder, "document.pdf");
  const { session, home } = await windowOn(db);
  try {
    await logInAsManager(session);
    await session.executeAsync(
      `${pageHelpers}
      const [since] = args;
      const started = performance.now();
      openPage("Rapport & PDF");
      const button = () => [...document.querySelectorAll(".report-actions button")].find((b) => b.textContent.includes(${JSON.stringify(button)}));
      await until(started, () => button() !== undefined);
      if (since) {
        await until(started, () => document.querySelector(".kpi-grid") !== null);
        const figures = () => document.querySelector(".kpi-grid").textContent;
        const before = figures();
        typeInto(document.querySelector(".filter-card input[type=date]"), since);
        await painted();
        [...document.querySelectorAll(".filter-card button")].find((b) => b.textContent.includes("Actualiser")).click();
        // The figures of the new period replace the old ones.
        await until(started, () => figures() !== before);
      }
      // The page's answer: the longest gap between timer ticks asked every 50 ms.
      window.__probe = { last: performance.now(), longest: 0 };
      window.__probe.timer = setInterval(() => {
        const now = performance.now();
        window.__probe.longest = Math.max(window.__probe.longest, now - window.__probe.last);
        window.__probe.last = now;
      }, 50);
      button().click();`,
      [since ?? ""],
    );
    let drawingFrom = Date.now();
    const firstDialog = await until(() => [questionTitle, saveTitle].find((title) => visibleWindow(title) !== ""), "a dialog");
    const asked = firstDialog === questionTitle;
    if (asked) {
      await answerDialog(questionTitle);
      drawingFrom = Date.now();
    }
    const dialogShown = await until(() => (visibleWindow(saveTitle) !== "" ? Date.now() : undefined), "save dialog");
    await answerDialog(saveTitle, file);
    const answered = Date.now();
    const written = await until(() => (existsSync(file) ? Date.now() : undefined), "file");
    // The button back to its own text: the job is over on the page too.
    const longestMs = await session.executeAsync<number>(
      `${pageHelpers}
      const started = performance.now();
      await until(started, () => document.querySelector(".report-actions button[disabled]") === null);
      clearInterval(window.__probe.timer);
      return Math.max(window.__probe.longest, performance.now() - window.__probe.last);`,
    );
    const web = webProcessMemory(home);
    const host = processMemory(home, "zanvek_offline");
    const sizeMb = statSync(file).size / 1e6;
    const pages = /Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [file], { encoding: "utf8" }))?.[1];
    const drawing = dialogShown - drawingFrom;
    const writing = written - answered;
    console.log(
      [
        `${label} (${pages} pages, ${sizeMb.toFixed(1)} MB, question on its size: ${asked ? "asked, answered OK" : "none"}):`,
        `  click (or OK to the question) → save dialog: ${(drawing / 1000).toFixed(1)} s; dialog answered → file written: ${(writing / 1000).toFixed(1)} s;` +
          ` click → file without the person's time in the dialogs: ${((drawing + writing) / 1000).toFixed(1)} s`,
        `  longest time the page did not answer: ${longestMs.toFixed(0)} ms`,
        `  peak memory: web process ${web.peakMb.toFixed(0)} MB (now ${web.rssMb.toFixed(0)} MB), host ${host.peakMb.toFixed(0)} MB`,
      ].join("\n"),
    );
  } finally {
    await session.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
