// Reads and writes of the duty page.
import { selectRows, writeOne } from "../db/access";
import type { SqlRow } from "../platform";
import type { SaveOutcome } from "../shell/controls/saveOutcome";
import type { DutyPeriod, LoadedDuty } from "./dutyRota";
import { dutySaveStatement, endBeforeStart } from "./dutyRota";

export interface DutyLists {
  periods: LoadedDuty[];
  employees: SqlRow[];
}

// Both lists together, or neither.
export async function loadDuties(): Promise<DutyLists> {
  const [periods, employees] = await Promise.all([
    selectRows<LoadedDuty>(
      "SELECT d.*,e.employee_code,e.last_name,e.first_name FROM duty_schedules d LEFT JOIN employees e ON e.id=d.employee_id ORDER BY d.start_date DESC,d.start_time",
    ),
    selectRows("SELECT * FROM employees WHERE active=1 ORDER BY last_name,first_name"),
  ]);
  return { periods, employees };
}

// False when the end comes before the start: nothing is written then.
export async function saveDuty(form: DutyPeriod): Promise<SaveOutcome> {
  const statement = dutySaveStatement(form);
  if (!statement) return { kind: "refused", message: endBeforeStart };
  await writeOne(statement.sql, statement.params);
  return { kind: "stored", message: "Période de garde enregistrée." };
}

export async function deleteDuty(id: number): Promise<void> {
  await writeOne("DELETE FROM duty_schedules WHERE id=$1", [id]);
}
