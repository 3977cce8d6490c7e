// The pages load apart from the start script: the login paints without
// parsing them, and they arrive while the password is being typed.
import { useEffect, useState } from "react";
import type { pageComponents } from "./pages";

export type LoadedPages = { components: typeof pageComponents } | { failure: string };

let loading: Promise<typeof pageComponents> | undefined;

// Starts loading once `start` holds; undefined until the pages have come.
export function usePages(start: boolean): LoadedPages | undefined {
  const [loaded, setLoaded] = useState<LoadedPages>();
  useEffect(() => {
    if (!start) return undefined;
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const load = () => {
      loading ??= import("./pages").then((module) => module.pageComponents);
      loading.then(
        (components) => live && setLoaded({ components }),
        (failure: unknown) => live && setLoaded({ failure: String(failure) }),
      );
    };
    // After the first screen's paint, which parsing them would hold back.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(load);
    });
    return () => {
      live = false;
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [start]);
  return loaded;
}
