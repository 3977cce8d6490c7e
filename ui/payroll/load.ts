// The one read that feeds every tab of the staff page.

import { selectRows } from "../db/access";
import type { SqlRow } from "../platform";
import type { PresentationSettings, StoredRateRow } from "./rates";

export interface PayrollData {
  employees: SqlRow[];
  // Removed from the register, kept with their payslips, and can come back.
  removedEmployees: SqlRow[];
  fields: SqlRow[];
  payslips: SqlRow[];
  rateRows: StoredRateRow[];
  presentation: PresentationSettings;
}

// The reads run side by side; any failure rejects the whole load.
export async function readPayrollData(): Promise<PayrollData> {
  const [employees, removedEmployees, fields, payslips, rateRows, settings] = await Promise.all([
    selectRows("SELECT * FROM employees WHERE active=1 ORDER BY last_name,first_name"),
    selectRows("SELECT * FROM employees WHERE active=0 ORDER BY last_name,first_name"),
    selectRows("SELECT * FROM payroll_fields WHERE active=1 ORDER BY sort_order,label"),
    selectRows(
      "SELECT p.*,e.employee_code,e.last_name,e.first_name FROM payslips p JOIN employees e ON e.id=p.employee_id ORDER BY p.period DESC,p.id DESC",
    ),
    selectRows<StoredRateRow>("SELECT * FROM payroll_rates ORDER BY key"),
    selectRows<{ key: string; value: string }>(
      "SELECT key,value FROM settings WHERE key IN ('payslip_title','payslip_footer','payslip_signature','payroll_rates_checked_at')",
    ),
  ]);
  const presentation = Object.fromEntries(settings.map(({ key, value }) => [key, value]));
  return { employees, removedEmployees, fields, payslips, rateRows, presentation };
}
