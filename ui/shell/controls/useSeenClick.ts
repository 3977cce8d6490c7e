import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";

// Long enough for a person to see what a list shows before clicking it.
export const seenMs = 250;
// Longer than the gap between the two clicks of a double click.
export const doubleClickMs = 500;
// How long an item says that its click was not taken.
const refusalShownMs = 2000;

// Times on the page's clock (`performance.now()`), in milliseconds.
export interface ListClicks {
  // The list last changed: any change of the search counts, as keys still
  // arriving must not be cut short by a pick that empties the box.
  changedAt: number;
  // The last click taken.
  takenAt: number;
}

// Whether a click lands on what the person saw there. Not when the list
// changed within `seenMs` before it (keys still arriving, or the list followed
// a key only after the click), nor when the click taken just before changed
// the list under the pointer (the second click of a double click lands on the
// item the emptied search put there).
export function clickSeen(list: ListClicks, clickedAt: number): boolean {
  if (clickedAt - list.changedAt < seenMs) return false;
  const changedByTakenClick = list.changedAt > list.takenAt;
  return !(changedByTakenClick && clickedAt - list.takenAt < doubleClickMs);
}

// When the pointer event happened, on the page's clock: its own time stamp,
// taken as the input arrived, when it reads as such; else now.
function eventTime(event: { timeStamp: number }): number {
  const now = performance.now();
  return event.timeStamp > 0 && event.timeStamp <= now ? event.timeStamp : now;
}

export interface SeenClick<Key> {
  // Whether the click on the item `key` is taken; one not taken marks the item.
  take: (event: { timeStamp: number }, key: Key) => boolean;
  // The item whose click was just refused, for a moment; else null.
  refused: Key | null;
}

// Clicks on the items of `content`, a list that changes under a pointer held
// still as it is searched.
export function useSeenClick<Key>(content: unknown): SeenClick<Key> {
  const list = useRef<ListClicks>({ changedAt: Number.NEGATIVE_INFINITY, takenAt: Number.NEGATIVE_INFINITY });
  useLayoutEffect(() => {
    list.current.changedAt = performance.now();
  }, [content]);
  // An object per refusal, so that a second one shows for its own moment.
  const [refusal, setRefusal] = useState<{ key: Key } | null>(null);
  useEffect(() => {
    if (refusal === null) return undefined;
    const timer = setTimeout(() => setRefusal(null), refusalShownMs);
    return () => clearTimeout(timer);
  }, [refusal]);
  const take = useCallback((event: { timeStamp: number }, key: Key) => {
    const clickedAt = eventTime(event);
    if (!clickSeen(list.current, clickedAt)) {
      setRefusal({ key });
      return false;
    }
    list.current.takenAt = clickedAt;
    setRefusal(null);
    return true;
  }, []);
  return { take, refused: refusal?.key ?? null };
}
