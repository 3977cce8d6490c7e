import { useCallback, useLayoutEffect, useRef } from "react";

// A list that changes under a pointer held still (filtered while keys still
// arrive, or emptied by the click before) puts another item under it: a click
// counts only once what it lands on has been in view this long, more than
// the interval of a double click.
export const stillMs = 500;

// Both times in milliseconds on the page's clock (`performance.now()`).
export function shownLongEnough(shownSince: number, clickedAt: number): boolean {
  return clickedAt - shownSince >= stillMs;
}

// When the pointer event happened, on the page's clock: its own time stamp,
// taken as the input arrived, when it reads as such; else now.
function eventTime(event: { timeStamp: number }): number {
  const now = performance.now();
  return event.timeStamp > 0 && event.timeStamp <= now ? event.timeStamp : now;
}

// Whether a click saw `content` as it is now: false while it has changed
// within the last `stillMs` before the click.
export function useStillContent(content: unknown): (event: { timeStamp: number }) => boolean {
  const shownSince = useRef(Number.NEGATIVE_INFINITY);
  useLayoutEffect(() => {
    shownSince.current = performance.now();
  }, [content]);
  return useCallback((event) => shownLongEnough(shownSince.current, eventTime(event)), []);
}
