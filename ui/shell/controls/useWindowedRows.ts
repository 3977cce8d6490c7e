import { useRef, type RefObject } from "react";
import { measureElement, observeElementRect, useVirtualizer, type VirtualItem } from "@tanstack/react-virtual";

// A box that has not been laid out (hidden, or a document with no layout
// engine) is taken to be this tall, so it still draws a first window of rows.
const unlaidHeight = 900;

export interface WindowedRowsOptions {
  count: number;
  estimateRowHeight: number;
  // Keeps each row's measured height with the row when the list is filtered.
  rowKey?: (index: number) => string | number;
  // Told the scroll box's inner width whenever it changes.
  onWidth?: (width: number) => void;
}

export interface WindowedRows {
  scrollRef: RefObject<HTMLDivElement | null>;
  // The rows to draw: those in view and a margin on either side.
  rows: VirtualItem[];
  // Heights that stand in for the rows above and below the drawn ones.
  before: number;
  after: number;
  // The ref callback for each drawn row (which carries data-index).
  measure: (element: Element | null) => void;
}

export function useWindowedRows({ count, estimateRowHeight, rowKey, onWidth }: WindowedRowsOptions): WindowedRows {
  const scrollRef = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer<HTMLDivElement, Element>({
    count,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => estimateRowHeight,
    getItemKey: rowKey,
    overscan: 8,
    initialRect: { width: 0, height: unlaidHeight },
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (rect) => {
        onWidth?.(rect.width);
        report(rect.height > 0 ? rect : { width: rect.width, height: unlaidHeight });
      }),
    measureElement: (element, entry, instance) => {
      const size = measureElement(element, entry, instance);
      return size > 0 ? size : estimateRowHeight;
    },
  });
  const rows = virtualizer.getVirtualItems();
  const first = rows.at(0);
  const last = rows.at(-1);
  return {
    scrollRef,
    rows,
    before: first === undefined ? 0 : first.start,
    after: last === undefined ? 0 : Math.max(0, virtualizer.getTotalSize() - last.end),
    measure: virtualizer.measureElement,
  };
}
