// The staff page's operations, apart from the screen: each one writes one
// batch, reloads the page's data and tells the outcome through `notify`.

import { selectRows, writeBatch, writeOne } from "../db/access";
import { errorText } from "../db/errors";
import { invokeCommand, isInApp, type SqlRow } from "../platform";
import type { Notify } from "../shell/notices";
import type { PayslipAmounts } from "./computation";
import { payslipStatements, readDraft, type PayslipDraft } from "./payslips";
import {
  checkSuccessMessage,
  presentationStatements,
  ratesCheckStatements,
  ratesSaveStatements,
  type PayrollRatesResult,
  type PresentationSettings,
  type StoredRateRow,
} from "./rates";
import {
  bringBackEmployeeStatement,
  employeeName,
  employeeSaveStatement,
  newEmployeeCode,
  payrollFieldSaveStatement,
  removeEmployeeStatement,
  type EmployeeRecord,
  type PayrollFieldRecord,
} from "./register";

export interface PageContext {
  notify: Notify;
  // Reads every tab's data again; never fails toward its caller.
  loadPayroll: () => Promise<void>;
}

// Each resolves to true when the write was stored, so the form may close.

export async function saveEmployee(record: EmployeeRecord, page: PageContext): Promise<boolean> {
  try {
    const { sql, params } = employeeSaveStatement(record);
    await writeOne(sql, params);
  } catch (error) {
    page.notify(`Enregistrement impossible : ${errorText(error)}`, "error");
    return false;
  }
  await page.loadPayroll();
  page.notify("Fiche du personnel enregistrée dans SQLite.");
  return true;
}

// A removal (asked first by the page) keeps the row and its payslips; the
// person can be brought back as they left.
const registerChanges = {
  remove: {
    statement: removeEmployeeStatement,
    failure: "Retrait impossible : ",
    done: (name: string) => `Fiche de ${name} retirée du registre ; ses bulletins restent.`,
  },
  bringBack: {
    statement: bringBackEmployeeStatement,
    failure: "Réintégration impossible : ",
    done: (name: string) => `Fiche de ${name} réintégrée au registre, avec ses bulletins.`,
  },
};

export type RegisterChange = keyof typeof registerChanges;

export async function changeRegister(change: RegisterChange, row: SqlRow, page: PageContext): Promise<boolean> {
  const { statement, failure, done } = registerChanges[change];
  const { sql, params } = statement(row.id);
  try {
    await writeOne(sql, params);
  } catch (error) {
    page.notify(`${failure}${errorText(error)}`, "error");
    return false;
  }
  await page.loadPayroll();
  page.notify(done(employeeName(row)));
  return true;
}

// The removed employee whose matricule a new employee's form repeats.
export async function removedHolder(record: EmployeeRecord): Promise<SqlRow | undefined> {
  const code = newEmployeeCode(record);
  if (code === null || code === "") return undefined;
  const [holder] = await selectRows("SELECT * FROM employees WHERE active=0 AND employee_code=$1", [code]);
  return holder;
}

export async function savePayrollField(record: PayrollFieldRecord, page: PageContext): Promise<boolean> {
  try {
    const { sql, params } = payrollFieldSaveStatement(record);
    await writeOne(sql, params);
  } catch (error) {
    page.notify(`Rubrique impossible : ${errorText(error)}`, "error");
    return false;
  }
  page.notify("Rubrique de paie enregistrée.");
  void page.loadPayroll();
  return true;
}

export async function validatePayslip(
  draft: PayslipDraft,
  preview: PayslipAmounts | undefined,
  page: PageContext,
): Promise<boolean> {
  const read = readDraft(draft);
  if (!read.ok) {
    page.notify(`Bulletin impossible : ${read.message}`, "error");
    return false;
  }
  if (!preview) {
    page.notify("Calcul du bulletin impossible : personnel non valide.", "error");
    return false;
  }
  try {
    await writeBatch(payslipStatements(read.draft, preview));
  } catch (error) {
    page.notify(`Bulletin impossible : ${errorText(error)}`, "error");
    return false;
  }
  await page.loadPayroll();
  page.notify("Bulletin calculé et enregistré dans SQLite.");
  return true;
}

export function readPayslipLines(payslipId: unknown): Promise<SqlRow[]> {
  return selectRows("SELECT * FROM payslip_items WHERE payslip_id=$1 ORDER BY id", [payslipId]);
}

export async function savePayrollRates(rows: readonly StoredRateRow[], page: PageContext): Promise<void> {
  const save = ratesSaveStatements(rows);
  if (!save.ok) {
    page.notify(`Enregistrement des taux impossible : ${save.message}`, "error");
    return;
  }
  try {
    await writeBatch(save.statements);
  } catch (error) {
    page.notify(`Enregistrement des taux impossible : ${errorText(error)}`, "error");
    return;
  }
  await page.loadPayroll();
  page.notify("Paramètres de paie enregistrés dans SQLite.");
}

export interface CheckContext extends PageContext {
  setChecking: (checking: boolean) => void;
  // The shell's settings map read again, so that a later save of the
  // settings page keeps the time of this check.
  reload: () => Promise<void>;
}

// The only use of the network, on the button alone: a failure writes nothing.
export async function checkRatesOnline(page: CheckContext): Promise<void> {
  if (!isInApp()) {
    page.notify("La vérification en ligne est disponible dans l’application installée.", "error");
    return;
  }
  page.setChecking(true);
  try {
    const result = await invokeCommand<PayrollRatesResult>("check_payroll_rates", {});
    await writeBatch(ratesCheckStatements(result));
    page.notify(checkSuccessMessage(result));
    await page.loadPayroll();
    void page.reload().catch(() => undefined);
  } catch (error) {
    page.notify(`Mise à jour impossible. Les taux locaux restent inchangés : ${String(error)}`, "error");
  } finally {
    page.setChecking(false);
  }
}

export interface PresentationContext {
  notify: Notify;
  // The shell's settings map read again, then its refresh.
  reload: () => Promise<void>;
}

export async function savePayslipPresentation(
  presentation: PresentationSettings,
  page: PresentationContext,
): Promise<void> {
  try {
    await writeBatch(presentationStatements(presentation));
    page.notify("Présentation des bulletins enregistrée dans SQLite.");
    await page.reload();
  } catch (error) {
    page.notify(`Présentation impossible : ${errorText(error)}`, "error");
  }
}
