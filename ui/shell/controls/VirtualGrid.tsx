import { useState, type ReactNode } from "react";
import { useWindowedRows } from "./useWindowedRows";

export interface VirtualGridProps<Item> {
  // Names the scroll area for screen readers.
  label: string;
  items: readonly Item[];
  itemKey: (item: Item) => string | number;
  renderItem: (item: Item, index: number) => ReactNode;
  // As many columns as fit tiles of at least this width.
  minItemWidth: number;
  estimateRowHeight: number;
  // Classes for the scroll area, besides "virtual-grid".
  className?: string;
}

const gap = 10;

// Tiles in rows of as many as fit, drawn only for the rows in view and a
// margin, like VirtualTable.
export function VirtualGrid<Item>({
  label,
  items,
  itemKey,
  renderItem,
  minItemWidth,
  estimateRowHeight,
  className = "",
}: VirtualGridProps<Item>) {
  const [width, setWidth] = useState(0);
  const columns = Math.max(1, Math.floor((width + gap) / (minItemWidth + gap)));
  const windowed = useWindowedRows({
    count: Math.ceil(items.length / columns),
    estimateRowHeight,
    onWidth: setWidth,
  });
  return (
    <div
      ref={windowed.scrollRef}
      className={["virtual-grid", className].filter((name) => name !== "").join(" ")}
      role="region"
      aria-label={label}
      tabIndex={0}
    >
      <div role="list" style={{ paddingTop: windowed.before, paddingBottom: windowed.after }}>
        {windowed.rows.map((row) => (
          <div
            key={row.key}
            ref={windowed.measure}
            data-index={row.index}
            role="none"
            className="virtual-grid-row"
            style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}
          >
            {items.slice(row.index * columns, (row.index + 1) * columns).map((item, offset) => {
              const index = row.index * columns + offset;
              return (
                <div key={itemKey(item)} role="listitem" aria-posinset={index + 1} aria-setsize={items.length}>
                  {renderItem(item, index)}
                </div>
              );
            })}
          </div>
        ))}
      </div>
    </div>
  );
}
