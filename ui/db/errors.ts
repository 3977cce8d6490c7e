// The text of a failure, shared by every page.

import { frenchFailure } from "./hostFailures";
import { sqliteFailureText } from "./sqliteFailures";

// The text of a failure for a notice: its message (or itself as text) less
// one leading "Error:" in any letter case, put into French when it is one of
// SQLite's or the host's English failures.
export function errorText(err: unknown): string {
  const text = failureText(err).replace(/^error:\s*/i, "");
  return sqliteFailureText(text) ?? frenchFailure(text);
}

export function failureText(err: unknown): string {
  if (typeof err === "object" && err !== null && "message" in err) {
    const { message } = err;
    if (message !== undefined && message !== null && message !== "") return String(message);
  }
  if (!err) return "";
  return String(err);
}
