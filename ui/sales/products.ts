// The rows this subsystem reads, as the SQL service returns them.
import type { SqlRow } from "../platform";

export type ProductRow = SqlRow & { id: number; name: string; stock: number };

export type PartnerRow = SqlRow & { id: number; name: string };

// A flag column such as `fractional_sale` is set when it holds anything but 0.
export function isSet(value: string | number | null | undefined): boolean {
  return value !== null && value !== undefined && value !== "" && Number(value) !== 0;
}
