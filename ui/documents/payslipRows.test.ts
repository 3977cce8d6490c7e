import { describe, expect, it } from "vitest";
import { employerChargesLine, footerSettings, payLineRows, payslipFileName, payslipTexts, totalRows, type PayslipRecord } from "./payslipRows";

const stored: PayslipRecord = {
  period: "2025-03",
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

describe("payLineRows", () => {
  it.each<[string, PayslipRecord, object[], string[][]]>([
    [
      "no line, the three contributions on",
      stored,
      [],
      [["Salaire de base", "Gain", "500.000 Ar"], ["CNaPS salarié", "Retenue", "5.000 Ar"], ["OSTIE salarié", "Retenue", "5.000 Ar"], ["IRSA", "Retenue", "11.500 Ar"]],
    ],
    [
      "earnings before deductions, each in the order given; other kinds left out",
      { ...stored, use_cnaps: 0, use_ostie: "0", use_irsa: 0 },
      [
        { field_type: "deduction", label: "Avance", amount: 20000 },
        { field_type: "earning", label: "Prime", amount: 1000.5 },
        { field_type: "info", label: "Note", amount: 5 },
        { field_type: "earning", label: "Transport", amount: 15000 },
      ],
      [["Salaire de base", "Gain", "500.000 Ar"], ["Prime", "Gain", "1.000,50 Ar"], ["Transport", "Gain", "15.000 Ar"], ["Avance", "Retenue", "20.000 Ar"]],
    ],
    [
      "a contribution switched on at zero still prints, and a zero base too",
      { base_salary: 0, use_cnaps: 1, cnaps_employee: 0 },
      [],
      [["Salaire de base", "Gain", "0 Ar"], ["CNaPS salarié", "Retenue", "0 Ar"]],
    ],
  ])("%s", (_case, payslip, items, rows) => {
    expect(payLineRows(payslip, items)).toEqual(rows);
  });
});

describe("the payslip's other texts", () => {
  it("prints the stored totals and charges", () => {
    expect(totalRows(stored)).toEqual([["Salaire brut", "500.000 Ar"], ["Base imposable IRSA", "490.000 Ar"], ["Total retenues", "21.500 Ar"]]);
    expect(employerChargesLine(stored)).toBe("Charges employeur : CNaPS 65.000 Ar · OSTIE 25.000 Ar");
    expect(employerChargesLine({})).toBe("Charges employeur : CNaPS 0 Ar · OSTIE 0 Ar");
  });

  it.each([
    [{}, { title: "BULLETIN DE PAIE", closing: "Arrêté le présent bulletin à la somme nette indiquée ci-dessus.", signature: "Signature et cachet de l’employeur" }],
    [{ payslip_title: "", payslip_footer: "", payslip_signature: "" }, { title: "BULLETIN DE PAIE", closing: "Arrêté le présent bulletin à la somme nette indiquée ci-dessus.", signature: "Signature et cachet de l’employeur" }],
    [{ payslip_title: "FICHE DE PAIE", payslip_footer: "Payé par virement.", payslip_signature: "Le gérant" }, { title: "FICHE DE PAIE", closing: "Payé par virement.", signature: "Le gérant" }],
  ])("settings %j", (settings, texts) => {
    expect(payslipTexts(settings)).toEqual(texts);
  });

  it.each([
    [{ payslip_footer: "Bulletin", receipt_footer: "Merci" }, "Bulletin"],
    [{ payslip_footer: "", receipt_footer: "Merci" }, "Merci"],
    [{}, undefined],
  ])("page footer from %j", (settings, footer) => {
    expect(footerSettings(settings).receipt_footer).toBe(footer);
  });

  it.each([
    ["A12", "2025-03", "Bulletin_A12_2025-03.pdf"],
    ["A/12 b", "2025-03", "Bulletin_A/12 b_2025-03.pdf"],
  ])("file name for %s and %s", (employee_code, period, name) => {
    expect(payslipFileName({ period }, { employee_code })).toBe(name);
  });
});
