import { useRef, useState } from "react";
import type { ImportStop } from "../../db/inSteps";

// A long import that the person may stop from the page until it starts
// storing: `start` gives the stop of a new run, `cancel` stops the run under
// way, and `cancellable` says whether the button is to be offered.
export function useCancel() {
  const current = useRef<AbortController | null>(null);
  const [cancellable, setCancellable] = useState(false);
  const start = (): ImportStop => {
    const controller = new AbortController();
    current.current = controller;
    setCancellable(true);
    const storing = () => {
      // Past this point a cancel would say "nothing stored" of a file being stored.
      if (current.current === controller) current.current = null;
      setCancellable(false);
    };
    return { signal: controller.signal, storing };
  };
  const cancel = () => current.current?.abort();
  return { start, cancel, cancellable };
}
