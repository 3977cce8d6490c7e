// Test support: a read whose every call waits until the test settles it.
import { vi } from "vitest";

export function pendingReads() {
  const calls: { resolve: (text: string) => void; reject: (err: Error) => void }[] = [];
  const read = vi.fn(
    () =>
      new Promise<string>((resolve, reject) => {
        calls.push({ resolve, reject });
      }),
  );
  return { read, calls };
}
