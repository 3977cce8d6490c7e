import { useCallback, useEffect, useState, type DependencyList } from "react";
import { errorText } from "../../db/errors";

export interface Loaded<T> {
  // What the last read gave; undefined before it and after a failed one.
  data: T | undefined;
  // The last read's failure, as text for the person; null when it succeeded.
  error: string | null;
  loading: boolean;
  reload: () => void;
}

interface LoadState<T> {
  data: T | undefined;
  error: string | null;
  loading: boolean;
}

// Reads again whenever a dependency changes or reload is called. Only the
// latest read lands, and a failed read drops the figures of the one before,
// so a page shows either fresh data or why there is none.
export function useLoad<T>(loader: () => Promise<T>, deps: DependencyList): Loaded<T> {
  const [state, setState] = useState<LoadState<T>>({ data: undefined, error: null, loading: true });
  const [round, setRound] = useState(0);

  useEffect(() => {
    let latest = true;
    setState((previous) => ({ ...previous, loading: true }));
    Promise.resolve()
      .then(loader)
      .then(
        (data) => {
          if (latest) setState({ data, error: null, loading: false });
        },
        (err: unknown) => {
          if (latest) setState({ data: undefined, error: errorText(err), loading: false });
        },
      );
    return () => {
      latest = false;
    };
    // The loader is the caller's closure of the same render as `deps`.
  }, [...deps, round]);

  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { ...state, reload };
}
