import { describe, expect, it } from "vitest";
import {
  computeIrsa,
  computePayslip,
  payrollRateLabels,
  ratesToMap,
  roundAriary,
  type PayslipAmounts,
  type PayslipLine,
} from "./computation";

// The sixteen rows as a new database holds them.
const seededRows = [
  ["cnaps_employee_rate", 1],
  ["cnaps_employer_rate", 13],
  ["ostie_employee_rate", 1],
  ["ostie_employer_rate", 5],
  ["social_ceiling", 2400000],
  ["sme_non_agri", 300000],
  ["irsa_limit_0", 350000],
  ["irsa_limit_5", 400000],
  ["irsa_limit_10", 500000],
  ["irsa_limit_15", 600000],
  ["irsa_rate_5", 5],
  ["irsa_rate_10", 10],
  ["irsa_rate_15", 15],
  ["irsa_rate_20", 20],
  ["irsa_minimum", 3000],
  ["dependent_reduction_monthly", 2000],
] as const;
const seeded = ratesToMap(seededRows.map(([key, value]) => ({ key, value })));
const seededWith = (key: string, value: number) => new Map([...seeded, [key, value]]);
const without = (key: string) => new Map([...seeded].filter(([k]) => k !== key));

describe("roundAriary", () => {
  it.each([
    [2.5, 3],
    [3500.5, 3501],
    [3500.49, 3500],
    [-4, 0],
    [-0.4, 0],
    ["12.4", 12],
    ["", 0],
    [null, 0],
    [undefined, 0],
    ["abc", 0],
    [Number.NaN, 0],
  ])("%s gives %s", (value, expected) => {
    expect(roundAriary(value)).toBe(expected);
  });
});

describe("ratesToMap", () => {
  it("gives every row an entry, empty as 0, the later of two rows winning", () => {
    const map = ratesToMap([
      { key: "irsa_minimum", value: "2500" },
      { key: "social_ceiling", value: "" },
      { key: "irsa_minimum", value: 4000 },
    ]);
    expect([...map]).toEqual([
      ["irsa_minimum", 4000],
      ["social_ceiling", 0],
    ]);
  });
});

describe("payrollRateLabels", () => {
  it("names each of the sixteen keys", () => {
    expect(Object.keys(payrollRateLabels).sort()).toEqual(seededRows.map(([key]) => key).sort());
    expect(payrollRateLabels.dependent_reduction_monthly).toBe("Réduction/personne à charge/mois (Ar)");
    expect(payrollRateLabels.irsa_limit_0).toBe("IRSA : fin tranche 0 %");
  });
});

describe("computeIrsa with the seeded rates", () => {
  it.each([
    [0, 0, 0],
    [350000, 0, 0],
    [350099, 0, 0],
    [350100, 0, 3000],
    [400000, 0, 3000],
    [400100, 0, 3000],
    [405000, 0, 3000],
    [405100, 0, 3010],
    [490000, 0, 11500],
    [500000, 0, 12500],
    [500100, 0, 12515],
    [600000, 0, 27500],
    [600100, 0, 27520],
    [2952000, 0, 497900],
    [352800, 1, 1000],
    [352800, 2, 0],
    [490000, 6, 0],
    [500000, 0.5, 11500],
    [500000, -3, 12500],
    [500000, "x", 12500],
  ])("taxable %s with %s dependent(s) gives %s", (taxable, dependents, expected) => {
    expect(computeIrsa(taxable, seeded, dependents)).toBe(expected);
  });

  it("uses the fallbacks for missing keys and a 0 as 0", () => {
    expect(computeIrsa(600000, new Map())).toBe(27500);
    expect(computeIrsa(350100, seededWith("irsa_minimum", 0))).toBe(5);
    expect(computeIrsa(450000, seededWith("irsa_rate_10", 0))).toBe(3000);
    expect(computeIrsa(100, seededWith("irsa_limit_0", 0))).toBe(3000);
  });
});

type Row = [number, number, Partial<PayslipAmounts> & { contribution: number }];

// The payslip table: base, dependents, then the amounts.
const worked: Row[] = [
  [500000, 0, { socialBase: 500000, contribution: 500000, cnapsEmployee: 5000, cnapsEmployer: 65000, ostieEmployee: 5000, ostieEmployer: 25000, taxableSalary: 490000, irsa: 11500, totalDeductions: 21500, netSalary: 478500 }],
  [360000, 0, { socialBase: 360000, contribution: 360000, cnapsEmployee: 3600, cnapsEmployer: 46800, ostieEmployee: 3600, ostieEmployer: 18000, taxableSalary: 352800, irsa: 3000, totalDeductions: 10200, netSalary: 349800 }],
  [360000, 1, { socialBase: 360000, contribution: 360000, cnapsEmployee: 3600, cnapsEmployer: 46800, ostieEmployee: 3600, ostieEmployer: 18000, taxableSalary: 352800, irsa: 1000, totalDeductions: 8200, netSalary: 351800 }],
  [360000, 2, { socialBase: 360000, contribution: 360000, cnapsEmployee: 3600, cnapsEmployer: 46800, ostieEmployee: 3600, ostieEmployer: 18000, taxableSalary: 352800, irsa: 0, totalDeductions: 7200, netSalary: 352800 }],
  [3000000, 0, { socialBase: 3000000, contribution: 2400000, cnapsEmployee: 24000, cnapsEmployer: 312000, ostieEmployee: 24000, ostieEmployer: 120000, taxableSalary: 2952000, irsa: 497900, totalDeductions: 545900, netSalary: 2454100 }],
  [250000, 0, { socialBase: 250000, contribution: 300000, cnapsEmployee: 3000, cnapsEmployer: 39000, ostieEmployee: 3000, ostieEmployer: 15000, taxableSalary: 244000, irsa: 0, totalDeductions: 6000, netSalary: 244000 }],
  [350050, 0, { contribution: 350050, cnapsEmployee: 3501, cnapsEmployer: 45507, ostieEmployee: 3501, taxableSalary: 343000, irsa: 0, netSalary: 343048 }],
  // The two ends of the contribution base.
  [299999, 0, { contribution: 300000, cnapsEmployee: 3000, ostieEmployer: 15000 }],
  [300000, 0, { contribution: 300000, cnapsEmployee: 3000 }],
  [2400000, 0, { contribution: 2400000, cnapsEmployer: 312000 }],
  [2400100, 0, { contribution: 2400000, cnapsEmployer: 312000 }],
];

describe("computePayslip with the seeded rates", () => {
  it.each(worked)("base %s with %s dependent(s)", (base, dependents, { contribution, ...expected }) => {
    const amounts = computePayslip({ baseSalary: base, dependents, rates: seeded });
    expect(amounts).toMatchObject({ baseSalary: base, grossSalary: base, earnings: 0, manualDeductions: 0, ...expected });
    expect(amounts.cnapsEmployee).toBe(roundAriary(contribution / 100));
    expect(amounts.ostieEmployer).toBe(roundAriary((contribution * 5) / 100));
  });

  it("counts each line by its type and flags", () => {
    const items: PayslipLine[] = [
      { field_type: "earning", amount: "50000", taxable: 1, social_base: 1 },
      { field_type: "earning", amount: 30000, taxable: 0, social_base: "0" },
      { field_type: "deduction", amount: "20000", taxable: 0, social_base: 0 },
    ];
    expect(computePayslip({ baseSalary: 400000, items, rates: seeded })).toEqual({
      baseSalary: 400000,
      earnings: 80000,
      manualDeductions: 20000,
      grossSalary: 480000,
      socialBase: 450000,
      taxableSalary: 441000,
      cnapsEmployee: 4500,
      cnapsEmployer: 58500,
      ostieEmployee: 4500,
      ostieEmployer: 22500,
      irsa: 6600,
      totalDeductions: 35600,
      netSalary: 444400,
    });
  });

  it.each([
    ["CNaPS off", { useCnaps: 0 }, { cnapsEmployee: 0, cnapsEmployer: 0, ostieEmployee: 5000, ostieEmployer: 25000, taxableSalary: 495000, irsa: 12000, netSalary: 483000 }],
    ["OSTIE off", { useOstie: false }, { cnapsEmployee: 5000, ostieEmployee: 0, ostieEmployer: 0, taxableSalary: 495000, irsa: 12000, netSalary: 483000 }],
    ["IRSA off", { useIrsa: 0 }, { taxableSalary: 490000, irsa: 0, totalDeductions: 10000, netSalary: 490000 }],
    ["all on as true", { useCnaps: true, useOstie: 1, useIrsa: true }, { irsa: 11500, netSalary: 478500 }],
  ])("base 500000 with %s", (_name, switches, expected) => {
    expect(computePayslip({ baseSalary: 500000, rates: seeded, ...switches })).toMatchObject(expected);
  });

  it("never lowers a base through deduction lines, whatever their flags, and keeps the full deductions", () => {
    const items: PayslipLine[] = [{ field_type: "deduction", amount: 200000, taxable: 1, social_base: 1 }];
    expect(computePayslip({ baseSalary: 100000, items, rates: seeded })).toMatchObject({
      socialBase: 100000,
      cnapsEmployee: 3000,
      ostieEmployee: 3000,
      taxableSalary: 94000,
      irsa: 0,
      totalDeductions: 206000,
      netSalary: 0,
    });
  });

  it("counts negative amounts as 0 and ignores lines of any other type", () => {
    const items: PayslipLine[] = [
      { field_type: "earning", amount: -5000, taxable: 1, social_base: 1 },
      { field_type: "bonus", amount: 90000, taxable: 1, social_base: 1 },
      { amount: 90000 },
    ];
    expect(computePayslip({ baseSalary: -100, items, rates: seeded })).toMatchObject({
      baseSalary: 0,
      earnings: 0,
      manualDeductions: 0,
      socialBase: 0,
      cnapsEmployee: 3000,
      netSalary: 0,
    });
  });
});

describe("computePayslip with other rates", () => {
  it.each([
    ["an empty map", new Map<string, number>(), 500000, { cnapsEmployee: 5000, cnapsEmployer: 65000, netSalary: 478500 }],
    ["an empty map (no ceiling)", new Map<string, number>(), 3000000, { cnapsEmployee: 30000, cnapsEmployer: 390000, ostieEmployee: 30000, ostieEmployer: 150000, taxableSalary: 2940000, irsa: 495500, netSalary: 2444500 }],
    ["an empty map (no floor)", new Map<string, number>(), 250000, { cnapsEmployee: 2500 }],
    ["a ceiling of 0", seededWith("social_ceiling", 0), 250000, { cnapsEmployee: 2500, cnapsEmployer: 32500, ostieEmployee: 2500, ostieEmployer: 12500, netSalary: 245000 }],
    ["a ceiling that is not a number", seededWith("social_ceiling", Number.NaN), 3000000, { cnapsEmployee: 30000 }],
    ["a minimum wage of 0", seededWith("sme_non_agri", 0), 250000, { cnapsEmployee: 2500 }],
    ["a ceiling below the floor", seededWith("social_ceiling", 200000), 250000, { cnapsEmployee: 2000 }],
    ["a CNaPS employee rate of 0", seededWith("cnaps_employee_rate", 0), 500000, { cnapsEmployee: 0, cnapsEmployer: 65000, taxableSalary: 495000, irsa: 12000, netSalary: 483000 }],
    ["a missing CNaPS employee rate", without("cnaps_employee_rate"), 500000, { cnapsEmployee: 5000 }],
    ["a rate of 12.5 %", seededWith("cnaps_employer_rate", 12.5), 333333, { cnapsEmployer: 41667 }],
    ["a rate of 0.35 %", seededWith("ostie_employee_rate", 0.35), 333333, { ostieEmployee: 1167 }],
  ])("%s, base %s", (_name, rates, base, expected) => {
    const amounts = computePayslip({ baseSalary: base, rates });
    expect(amounts).toMatchObject(expected);
    for (const value of Object.values(amounts)) {
      expect(Number.isInteger(value) && value >= 0).toBe(true);
    }
  });

  it("fills every absent field: no base, no lines, every switch on", () => {
    expect(computePayslip({})).toEqual({
      baseSalary: 0,
      earnings: 0,
      manualDeductions: 0,
      grossSalary: 0,
      socialBase: 0,
      taxableSalary: 0,
      cnapsEmployee: 0,
      cnapsEmployer: 0,
      ostieEmployee: 0,
      ostieEmployer: 0,
      irsa: 0,
      totalDeductions: 0,
      netSalary: 0,
    });
  });
});
