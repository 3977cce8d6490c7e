// The staff page in the real window, typed with real key events: rates read
// the French way or refused beside their field, and an employee stored once
// however hurried the person.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, startSignedIn } from "./pharmacy";
import { isolatedHome, Session, type ElementRef } from "./webdriver";
import { holdWriteLock } from "./writeLock";

// Every notice the frame shows, in order, even one replaced at once by the next.
const recordNotices = `
  window.seenNotices = [];
  new MutationObserver(() => {
    for (const notice of document.querySelectorAll(".toast span")) {
      if (window.seenNotices.at(-1) !== notice.textContent) window.seenNotices.push(notice.textContent);
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  return null;`;

describe("the staff page", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  const rate = (key: string) => Number(query(database, `SELECT value FROM payroll_rates WHERE key = '${key}'`));
  // Lets any second write that slipped through reach the database first.
  const settle = () => new Promise((wait) => setTimeout(wait, 1500));

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
    await session.execute(recordNotices);
    await session.click(await session.button("Personnel & paie"));
  });

  afterAll(async () => {
    await session?.close();
  });

  it("stores rates typed 12,5 and 262 680, and refuses 4000abc beside its field with nothing saved", async () => {
    await session.click(await session.findXPath(`//div[contains(@class, "payroll-tabs")]/button[contains(., "Taux & présentation")]`));
    const save = await session.findXPath(`//form[contains(@class, "panel")]//button[normalize-space(.) = "Enregistrer"]`);
    await session.typeOver(await session.field("CNaPS employeur (%)"), "12,5");
    await session.typeOver(await session.field("SME non agricole (Ar)"), "262 680");
    await session.typeOver(await session.field("Minimum IRSA (Ar)"), "4000abc");
    await session.execute("window.seenNotices = []; return null;");
    await session.click(save);
    await session.waitForText("Minimum IRSA (Ar) : nombre illisible (ex. 5 000 ou 12,5)");
    await settle();
    expect(await session.execute<string[]>("return window.seenNotices;")).toEqual([]);
    expect([rate("cnaps_employer_rate"), rate("sme_non_agri"), rate("irsa_minimum")]).toEqual([13, 300000, 3000]);

    await session.typeOver(await session.field("Minimum IRSA (Ar)"), "3 500");
    await session.click(save);
    await eventually(() => rate("cnaps_employer_rate"), (value) => value === 12.5);
    expect([rate("cnaps_employer_rate"), rate("sme_non_agri"), rate("irsa_minimum")]).toEqual([12.5, 262680, 3500]);
    await session.waitForText("Paramètres de paie enregistrés dans SQLite.");
  });

  it("stores one employee for two real clicks 50 ms apart, and for two submits in one task", async () => {
    await session.click(await session.findXPath(`//div[contains(@class, "payroll-tabs")]/button[contains(., "Personnel")]`));
    const cases: [string, (submit: ElementRef) => Promise<void>][] = [
      ["E-01", (submit) => session.clickTwice(submit, 50)],
      ["E-02", async () => session.submitTwiceInOneTask(await session.find(".modal form"))],
    ];
    const employees = (code: string) => Number(query(database, `SELECT count(*) FROM employees WHERE employee_code = '${code}'`));
    for (const [code, submitTwice] of cases) {
      await session.click(await session.button("Nouveau personnel"));
      await session.typeOver(await session.field("Matricule"), code);
      await session.typeOver(await session.field("Nom"), "Rakoto");
      await session.typeOver(await session.field("Salaire de base (Ar)"), "450 000");
      await session.execute("window.seenNotices = []; return null;");
      const lock = await holdWriteLock(database, 2);
      await submitTwice(await session.findXPath(`//div[contains(@class, "modal")]//button[normalize-space(.) = "Enregistrer"]`));
      await lock.released;
      await eventually(() => employees(code), (n) => n > 0);
      await settle();
      expect(employees(code), code).toBe(1);
      expect(Number(query(database, `SELECT base_salary FROM employees WHERE employee_code = '${code}'`)), code).toBe(450000);
      // A second save that ran would have been refused as a matricule in use.
      expect(await session.execute<string[]>("return window.seenNotices;"), code).toEqual(["Fiche du personnel enregistrée dans SQLite."]);
    }
  });

  it("validates a payslip whose line is typed 25 000, after refusing 1500,5 beside that line", async () => {
    await session.click(await session.findXPath(`//div[contains(@class, "payroll-tabs")]/button[contains(., "Bulletins")]`));
    await session.click(await session.button("Nouveau bulletin"));
    const transport = await session.field("Indemnité de transport");
    const validate = await session.button("Valider le bulletin");
    const payslips = () => Number(query(database, "SELECT count(*) FROM payslips"));
    await session.typeOver(transport, "1500,5");
    await session.click(validate);
    await session.waitForText("Indemnité de transport : nombre entier attendu");
    await session.saveScreenshot("payroll-line-refused.png");
    await settle();
    expect(payslips()).toBe(0);

    await session.typeOver(transport, "25 000");
    await session.click(validate);
    await eventually(payslips, (n) => n === 1);
    expect(Number(query(database, "SELECT amount FROM payslip_items WHERE code = 'transport'"))).toBe(25000);
    expect(Number(query(database, "SELECT gross_salary FROM payslips"))).toBe(475000);
  });
});

