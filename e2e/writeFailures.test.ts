// Files that cannot be written, in the real window: a PDF of each page that
// makes documents, a template, an export and the backup, saved through the
// native dialog into a folder mounted read-only or onto a full disk. Each is
// told in French with the reason, and nothing claims a saved file. The
// folders are mounts, so that not even root can write there.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";
import { answerDialog } from "./x11";

const pdfDialog = "MESSAGE IMPORTANT - Enregistrer le PDF";
const payslip = "BUL-ECHEC-1";

interface Case {
  what: string;
  page: string;
  // What is clicked on the page, in order, to start the write.
  clicks: string[];
  dialog: string;
  fileName: string;
  where: "readOnly" | "full";
  // The notice, given the path typed in the dialog.
  notice: (path: string) => RegExp;
}

const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
const pdfNotSaved = (path: string) => new RegExp(`^PDF non enregistré : dossier en lecture seule \\(${escaped(path)}\\)$`);
const button = (label: string) => `//button[normalize-space(.)="${label}"]`;

const cases: Case[] = [
  { what: "the catalogue's stock PDF", page: "Médicaments", clicks: [button("PDF stock")], dialog: pdfDialog, fileName: "catalogue.pdf", where: "readOnly", notice: pdfNotSaved },
  { what: "the inventory list", page: "Inventaires & lots", clicks: [button("Générer PDF")], dialog: pdfDialog, fileName: "inventaire.pdf", where: "readOnly", notice: pdfNotSaved },
  {
    what: "a period report",
    page: "Rapport & PDF",
    clicks: [`//div[@class = "report-actions"]/button[contains(., "Journal des ventes")]`],
    dialog: pdfDialog,
    fileName: "journal.pdf",
    where: "readOnly",
    notice: pdfNotSaved,
  },
  {
    what: "a stored payslip",
    page: "Personnel & paie",
    clicks: [button("Bulletins"), `//button[@aria-label = "PDF du bulletin ${payslip}"]`],
    dialog: pdfDialog,
    fileName: "bulletin.pdf",
    where: "readOnly",
    notice: pdfNotSaved,
  },
  { what: "the duty plan", page: "Pharmacie de garde", clicks: [button("PDF du planning")], dialog: pdfDialog, fileName: "garde.pdf", where: "readOnly", notice: pdfNotSaved },
  {
    what: "a sale's receipt",
    page: "Vente flash",
    clicks: [
      `//div[contains(@class, "product-tile")][b = "Paracétamol 500 mg"]//div[@class = "quick-formats"]/button[1]`,
      `//button[contains(@class, "checkout-btn")]`,
    ],
    dialog: pdfDialog,
    fileName: "recu.pdf",
    where: "readOnly",
    notice: (path) =>
      new RegExp(`^Vente VTE-\\S+ enregistrée, mais le reçu PDF n'a pas pu être créé : dossier en lecture seule \\(${escaped(path)}\\)$`),
  },
  {
    what: "the catalogue's Excel template",
    page: "Médicaments",
    clicks: [button("Modèle Excel")],
    dialog: "MESSAGE IMPORTANT - Modèle Excel médicaments",
    fileName: "modele.xlsx",
    where: "readOnly",
    notice: (path) => new RegExp(`^Enregistrement du fichier impossible : dossier en lecture seule \\(${escaped(path)}\\)$`),
  },
  {
    what: "the catalogue's CSV export",
    page: "Médicaments",
    clicks: [button("Exporter CSV")],
    dialog: "MESSAGE IMPORTANT - Exporter le stock",
    fileName: "stock.csv",
    where: "full",
    notice: (path) => new RegExp(`^Enregistrement du fichier impossible : disque plein \\(${escaped(path)}\\)$`),
  },
  {
    what: "the stock sheet template",
    page: "Inventaires & lots",
    clicks: [button("Modèle Excel")],
    dialog: "MESSAGE IMPORTANT - Modèle Excel",
    fileName: "modele_stock.xlsx",
    where: "readOnly",
    notice: (path) => new RegExp(`^Enregistrement du fichier impossible : dossier en lecture seule \\(${escaped(path)}\\)$`),
  },
  {
    what: "the backup",
    page: "Configuration",
    clicks: [button("Créer une sauvegarde")],
    dialog: "MESSAGE IMPORTANT - Sauvegarde complète",
    fileName: "sauvegarde.json",
    where: "full",
    notice: (path) => new RegExp(`^Sauvegarde impossible : disque plein \\(${escaped(path)}\\)$`),
  },
];

describe("a file that cannot be written", () => {
  const { home, env } = isolatedHome();
  const folders = { readOnly: join(home, "lecture-seule"), full: join(home, "cle-pleine") };
  const mounted: string[] = [];
  let session: Session;

  beforeAll(async () => {
    mkdirSync(folders.readOnly);
    execFileSync("mount", ["-t", "tmpfs", "-o", "ro,size=1m", "tmpfs", folders.readOnly]);
    mounted.push(folders.readOnly);
    mkdirSync(folders.full);
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=256k", "tmpfs", folders.full]);
    mounted.push(folders.full);
    try {
      execFileSync("dd", ["if=/dev/zero", `of=${join(folders.full, "remplissage")}`, "bs=4k"], { stdio: "ignore" });
    } catch {
      // dd stops with an error once the disk is full, as meant.
    }
    session = await startSignedIn(env, "manager");
    const database = databaseIn(home);
    query(
      database,
      `INSERT INTO employees(employee_code, last_name, first_name, job_title, base_salary) VALUES ('E-01', 'Rakoto', 'Hery', 'Caissière', 400000);
       INSERT INTO payslips(reference, employee_id, period, pay_date, base_salary, gross_salary, net_salary)
       VALUES ('${payslip}', last_insert_rowid(), '2026-03', '2026-03-31', 400000, 400000, 380000);`,
    );
  });

  afterAll(async () => {
    await session?.close();
    for (const folder of mounted) execFileSync("umount", [folder]);
  });

  it.each(cases)("$what says why it was not saved", async ({ page, clicks, dialog, fileName, where, notice }) => {
    await session.click(await session.waitForXPath(`//nav//button[contains(., "${page}")]`));
    for (const target of clicks) await session.clickSeen(await session.waitForXPath(target, 30_000));
    const path = join(folders[where], fileName);
    expect(await answerDialog(dialog, path)).toBe(true);
    const shown = await eventually(
      () => session.execute<string>(`return [...document.querySelectorAll(".toast-error span")].map((s) => s.textContent).join("");`),
      (text) => notice(path).test(text),
      30_000,
    );
    expect(shown).toMatch(notice(path));
    expect(existsSync(path)).toBe(false);
  });
});
