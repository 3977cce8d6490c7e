import { useCallback, useRef } from "react";

// For a page that keeps what it read in its own state and awaits its reloads:
// each call reads again, and only the latest call's answer reaches `land`, so a
// slow earlier read cannot put back what a later one replaced. A call settles
// with its own read; it rejects only when it is still the latest one. The
// call's arguments go to `read`: the latest of two quick choices wins.
export function useLatestRead<T, Args extends unknown[] = []>(
  read: (...args: Args) => Promise<T>,
  land: (value: T) => void,
): (...args: Args) => Promise<void> {
  const calls = useRef(0);
  return useCallback(async (...args: Args) => {
    const call = ++calls.current;
    let value: T;
    try {
      value = await read(...args);
    } catch (error) {
      if (call === calls.current) throw error;
      return;
    }
    if (call === calls.current) land(value);
  }, [read, land]);
}
