// Helpers for the data tests of this folder: a newly loaded page's modules on
// the real host, and a record of the notices.
import { vi } from "vitest";

export async function freshModules() {
  vi.resetModules();
  const access = await import("../../db/access");
  const actions = await import("../actions");
  const load = await import("../load");
  await (await import("../../db/database")).openDatabase();
  return { ...access, ...actions, ...load };
}

export interface NoticeLog {
  notices: [string, string][];
  notify: (message: string, type?: string) => void;
}

export function noticeLog(): NoticeLog {
  const notices: [string, string][] = [];
  return { notices, notify: (message, type = "success") => notices.push([message, type]) };
}
