// A stored payslip printed again through the real host's save dialog, read
// back from the PDF.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";
import { draftPreview, newDraft, setLineAmount } from "./payslips";
import { freshModules } from "./testing/dataHelpers";

let host: TestHost;
let folder: string;

beforeEach(async () => {
  host = await startTestHost();
  folder = mkdtempSync(join(tmpdir(), "zanvek-payslip-"));
});

afterEach(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

describe("printStoredPayslip", () => {
  it("prints a removed employee's payslip from the list, with its lines and the presentation as edited", async () => {
    const page = await freshModules();
    const { printStoredPayslip } = await import("./printing");
    await page.writeOne(
      "INSERT INTO employees(employee_code,last_name,first_name,job_title,base_salary) VALUES ('A-01','Rakoto','Hery','Caissière',400000)",
    );
    let data = await page.readPayrollData();
    const transport = data.fields.findIndex((field) => field.code === "transport");
    const draft = { ...setLineAmount(newDraft(data.employees[0], data.fields), transport, "50000"), period: "2026-03" };
    const context = { notify: () => undefined, loadPayroll: async () => undefined };
    expect(await page.validatePayslip(draft, draftPreview(draft, data.employees, data.rateRows), context)).toBe(true);
    await page.changeRegister("remove", data.employees[0], context);
    data = await page.readPayrollData();
    expect(data.employees).toEqual([]);

    const path = join(folder, "bulletin.pdf");
    host.scriptSave(path);
    const notify = vi.fn();
    const presentation = { ...data.presentation, payslip_title: "FICHE DE PAIE" };
    const settings = { pharmacy_name: "Pharmacie Soa", payslip_title: "ANCIEN" };
    await printStoredPayslip(data.payslips[0], data.employees, settings, presentation, notify);
    expect(notify).not.toHaveBeenCalled();
    const text = execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" });
    expect(text).toContain("FICHE DE PAIE");
    expect(text).not.toContain("ANCIEN");
    expect(text).toContain("Pharmacie Soa");
    expect(text).toContain("A-01");
    expect(text).toContain("Rakoto Hery");
    expect(text).toContain("Fonction : —");
    expect(text).toContain("Indemnité de transport");

    // Where nothing can be written, the person is told why.
    const nowhere = join(folder, "clé-retirée", "bulletin.pdf");
    host.scriptSave(nowhere);
    await printStoredPayslip(data.payslips[0], data.employees, settings, presentation, notify);
    expect(notify.mock.calls).toEqual([[`PDF non enregistré : support retiré ou dossier introuvable (${nowhere})`, "error"]]);
  });

  it("shows nothing when the save dialog is cancelled", async () => {
    const page = await freshModules();
    const { printStoredPayslip } = await import("./printing");
    const notify = vi.fn();
    await printStoredPayslip({ id: 1, employee_code: "X", period: "2026-03" }, [], {}, {}, notify);
    expect(notify).not.toHaveBeenCalled();
    expect(await page.selectRows("SELECT id FROM payslips")).toEqual([]);
  });
});
