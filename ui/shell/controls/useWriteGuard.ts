import { useCallback, useMemo, useRef, useState } from "react";

export interface WriteGuard {
  busy: boolean;
  // Runs the task unless one is already running; a refused start gives
  // undefined. The task's failure reaches the caller unchanged.
  run: <T>(task: () => Promise<T>) => Promise<T | undefined>;
}

// The check is on a ref, not on state: two submits in the same task see the
// first one's mark at once, before React has drawn anything.
export function useWriteGuard(): WriteGuard {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const run = useCallback(async <T>(task: () => Promise<T>): Promise<T | undefined> => {
    if (running.current) return undefined;
    running.current = true;
    setBusy(true);
    try {
      return await task();
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return useMemo(() => ({ busy, run }), [busy, run]);
}
