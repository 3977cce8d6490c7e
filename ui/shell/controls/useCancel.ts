import { useRef } from "react";

// A long task that the person may stop from the page: `start` gives the
// signal of a new run, `cancel` stops the run under way.
export function useCancel() {
  const current = useRef<AbortController | null>(null);
  const start = () => {
    const controller = new AbortController();
    current.current = controller;
    return controller.signal;
  };
  const cancel = () => current.current?.abort();
  return { start, cancel };
}
