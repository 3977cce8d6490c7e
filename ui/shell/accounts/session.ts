// The logged-in account as the frame keeps it: in memory, without secrets.
import type { SqlRow } from "../../platform";
import { roleLabelOf } from "./roles";

export interface SessionAccount {
  id: number;
  role: string;
  roleLabel: string;
  fullName: string;
  username: string;
  secretQuestion: string;
  mustChangePassword: boolean;
}

export function textOf(row: SqlRow, column: string): string {
  const value = row[column];
  return value === null || value === undefined ? "" : String(value);
}

export function toSessionAccount(row: SqlRow): SessionAccount {
  const role = textOf(row, "role");
  return {
    id: Number(row.id),
    role,
    roleLabel: roleLabelOf(role),
    fullName: textOf(row, "full_name"),
    username: textOf(row, "username"),
    secretQuestion: textOf(row, "secret_question"),
    mustChangePassword: Number(row.must_change_password) === 1,
  };
}
