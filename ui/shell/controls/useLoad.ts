import { useCallback, useEffect, useRef, useState, type DependencyList } from "react";
import { errorText } from "../../db/errors";
import { useLatestRead } from "./useLatestRead";

export interface Loaded<T> {
  // What the last read gave; undefined before it and after a failed one.
  data: T | undefined;
  // The last read's failure, as text for the person; null when it succeeded.
  error: string | null;
  loading: boolean;
  // Reads again; settles once that read has landed or failed.
  reload: () => Promise<void>;
}

interface LoadState<T> {
  data: T | undefined;
  error: string | null;
  loading: boolean;
}

// The data a page shows: read whenever a dependency changes or reload is
// called. Only the latest read lands, and a failed read drops the figures of
// the one before, so a page shows either fresh data or why there is none.
export function useLoad<T>(loader: () => Promise<T>, deps: DependencyList): Loaded<T> {
  const [state, setState] = useState<LoadState<T>>({ data: undefined, error: null, loading: true });
  // The loader is the caller's closure of the latest render, as `deps` are.
  const latestLoader = useRef(loader);
  latestLoader.current = loader;
  const read = useCallback(() => latestLoader.current(), []);
  const land = useCallback((data: T) => setState({ data, error: null, loading: false }), []);
  const readLatest = useLatestRead(read, land);

  const reload = useCallback(async () => {
    setState((previous) => ({ ...previous, loading: true }));
    try {
      await readLatest();
    } catch (error) {
      setState({ data: undefined, error: errorText(error), loading: false });
    }
  }, [readLatest]);

  useEffect(() => {
    void reload();
  }, [...deps, reload]);

  return { ...state, reload };
}
