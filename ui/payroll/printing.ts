// A stored payslip printed again: its amounts as stored, the employee as last
// loaded, the presentation as it stands on the rates tab.
import { tellDocumentFailure } from "../documents/documentFailure";
import { printDocument } from "../documents/printDocument";
import type { SqlRow } from "../platform";
import type { Notify } from "../shell/notices";
import type { Settings } from "../shell/pageContract";
import { readPayslipLines } from "./actions";
import { employeeForPrint, printSettings } from "./payslips";
import type { PresentationSettings } from "./rates";

// Nothing is shown after a saved or cancelled payslip; one not saved says why.
export async function printStoredPayslip(
  row: SqlRow,
  employees: readonly SqlRow[],
  settings: Settings,
  presentation: PresentationSettings,
  notify: Notify,
): Promise<void> {
  try {
    const lines = await readPayslipLines(row.id);
    await printDocument({ name: "payslip", args: [row, employeeForPrint(row, employees), lines, printSettings(settings, presentation)] });
  } catch (error) {
    tellDocumentFailure(notify, error);
  }
}
