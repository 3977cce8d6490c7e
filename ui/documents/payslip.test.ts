// Payslips drawn, saved through the real host and read back.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import { printPayslip, type PayslipRecord } from "./payslip";
import { pdfInfo, pdfPageTexts, pdfText, pdfWords, wordAt } from "../testing/pdfReadBack";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterAll(async () => {
  await documents.close();
});

const payslip: PayslipRecord = {
  period: "2025-03",
  pay_date: "2025-03-31",
  reference: "PAY-202503-ABC123",
  base_salary: 500000,
  use_cnaps: 1,
  cnaps_employee: 5000,
  use_ostie: 1,
  ostie_employee: 5000,
  use_irsa: 1,
  irsa: 11500,
  gross_salary: 500000,
  taxable_salary: 490000,
  total_deductions: 21500,
  net_salary: 478500,
  cnaps_employer: 65000,
  ostie_employer: 25000,
};

const employee = {
  employee_code: "A12",
  last_name: "Rakoto",
  first_name: "Jean ",
  job_title: "Vendeur",
  contract_type: "CDI",
  cnaps_number: "CN-77",
  ostie_number: "OS-88",
};

const settings = { pharmacy_name: "Pharmacie Soa", address: "Lot II A 12", receipt_footer: "Merci de votre visite" };

function cleanLine(text: string, start: string): string {
  const line = text.split("\n").find((candidate) => candidate.trim().startsWith(start));
  if (line === undefined) throw new Error(`no line starting with ${start}`);
  return line.trim().replace(/\s{2,}/g, " | ");
}

describe("printPayslip", () => {
  it("prints the header, identity box, pay lines, totals, net pay, charges, closing text, signature and footer", async () => {
    const path = documents.saveAs("bulletin.pdf");
    expect(await printPayslip(payslip, employee, [], settings)).toBe(path);
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("Bulletin_A12_2025-03.pdf");
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 210, height: 297 });

    const text = pdfText(path);
    for (const [start, expected] of [
      ["Pharmacie Soa", "Pharmacie Soa"],
      ["BULLETIN DE PAIE", "BULLETIN DE PAIE"],
      ["Période", "Période : 2025-03 | Référence : PAY-202503-ABC123"],
      ["Date de paiement", "Date de paiement : 31/03/2025 | Matricule : A12"],
      ["Rakoto", "Rakoto Jean"],
      ["Fonction", "Fonction : Vendeur | N° CNaPS : CN-77"],
      ["Contrat", "Contrat : CDI | N° OSTIE : OS-88"],
      ["Rubrique", "Rubrique | Nature | Montant"],
      ["Salaire de base", "Salaire de base | Gain | 500.000 Ar"],
      ["CNaPS salarié", "CNaPS salarié | Retenue | 5.000 Ar"],
      ["OSTIE salarié", "OSTIE salarié | Retenue | 5.000 Ar"],
      ["IRSA", "IRSA | Retenue | 11.500 Ar"],
      ["Salaire brut", "Salaire brut | 500.000 Ar"],
      ["Base imposable IRSA", "Base imposable IRSA | 490.000 Ar"],
      ["Total retenues", "Total retenues | 21.500 Ar"],
      ["NET À PAYER", "NET À PAYER | 478.500 Ar"],
      ["Charges employeur", "Charges employeur : CNaPS 65.000 Ar · OSTIE 25.000 Ar"],
      ["Arrêté", "Arrêté le présent bulletin à la somme nette indiquée ci-dessus."],
      ["Signature", "Signature et cachet de l’employeur"],
      ["Merci de votre visite", "Merci de votre visite | Page 1/1"],
    ]) {
      expect(cleanLine(text, start)).toBe(expected);
    }

    const words = pdfWords(path);
    expect(Math.abs(wordAt(words, "PAIE").xMax - 196)).toBeLessThan(1);
    expect(Math.abs(wordAt(words, "l’employeur").xMax - 196)).toBeLessThan(1);
    expect(Math.abs(wordAt(words, "478.500").xMin - 110)).toBeGreaterThan(10);
    // Net box 7 mm under the totals; charges 24 mm under the box's top.
    expect(wordAt(words, "Charges").yMax - wordAt(words, "NET").yMax).toBeCloseTo(14, 0);
    expect(wordAt(words, "Signature").yMax - wordAt(words, "Charges").yMax).toBeCloseTo(22, 0);
  });

  it("leaves out switched-off contributions, prints a deactivated employee with dashes and uses the payslip's own texts", async () => {
    const path = documents.saveAs("bulletin-ancien.pdf");
    const formerEmployee = { employee_code: "B/7 x", last_name: "Rasoa", first_name: "" };
    await printPayslip(
      { ...payslip, use_irsa: 0, use_cnaps: 0, cnaps_employee: 0, cnaps_employer: 0 },
      formerEmployee,
      [
        { field_type: "deduction", label: "Avance", amount: 20000 },
        { field_type: "earning", label: "Prime", amount: 1000.5 },
      ],
      { payslip_title: "FICHE DE PAIE", payslip_footer: "Réglé en espèces.\nDouble remis.", payslip_signature: "Le gérant", receipt_footer: "Merci" },
    );
    expect(documents.dialogs.at(-1)?.defaultPath).toBe("Bulletin_B_7 x_2025-03.pdf");
    const text = pdfText(path);
    expect(text).toContain("FICHE DE PAIE");
    expect(text).toContain("ZANVEK");
    expect(cleanLine(text, "Rasoa")).toBe("Rasoa");
    expect(cleanLine(text, "Fonction")).toBe("Fonction : — | N° CNaPS : —");
    expect(cleanLine(text, "Contrat")).toBe("Contrat : — | N° OSTIE : —");
    expect(text).not.toMatch(/IRSA \s*Retenue/);
    expect(text).not.toContain("CNaPS salarié");
    const rows = text.split("\n").map((line) => line.trim().split(/\s{2,}/)[0]).filter((first) => ["Salaire de base", "Prime", "Avance", "OSTIE salarié"].includes(first));
    expect(rows).toEqual(["Salaire de base", "Prime", "Avance", "OSTIE salarié"]);
    expect(cleanLine(text, "Prime")).toBe("Prime | Gain | 1.000,50 Ar");
    expect(cleanLine(text, "Charges employeur")).toBe("Charges employeur : CNaPS 0 Ar · OSTIE 25.000 Ar");
    // The closing text one line under the other; the page footer holds both on one line.
    expect(cleanLine(text, "Double remis.")).toBe("Double remis.");
    expect(cleanLine(text, "Le gérant")).toBe("Le gérant");
    expect(text).toMatch(/Réglé en espèces\. Double remis\. \s*Page 1\/1/);
    expect(text).not.toContain("Merci");

    const words = pdfWords(path);
    expect(wordAt(words, "Double").yMax - wordAt(words, "Réglé").yMax).toBeCloseTo(3.45, 1);
  });

  it("moves the net pay and signature to a new page rather than into the footer when the lines are many", async () => {
    const path = documents.saveAs("bulletin-long.pdf");
    const items = Array.from({ length: 8 }, (_, i) => ({ field_type: "earning", label: `Prime ${i + 1}`, amount: 1000 }));
    await printPayslip(payslip, employee, items, settings);
    const pages = pdfPageTexts(path);
    expect(pages).toHaveLength(2);
    expect(pages[0]).toContain("Total retenues");
    expect(pages[0]).not.toContain("NET À PAYER");
    expect(pages[1]).toContain("NET À PAYER");
    expect(pages[1]).toContain("Signature et cachet de l’employeur");
    expect(cleanLine(pages[0], "Merci de votre visite")).toBe("Merci de votre visite | Page 1/2");
    expect(cleanLine(pages[1], "Merci de votre visite")).toBe("Merci de votre visite | Page 2/2");
  });

  it("resolves to null when the dialog is cancelled", async () => {
    documents.host.scriptSave(null);
    expect(await printPayslip(payslip, employee, [], settings)).toBeNull();
  });
});
