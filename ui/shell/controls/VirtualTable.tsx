import { useCallback, type ReactNode } from "react";
import { useWindowedRows } from "./useWindowedRows";

export interface VirtualTableProps<Row> {
  // Names the scroll area for screen readers.
  label: string;
  rows: readonly Row[];
  rowKey: (row: Row) => string | number;
  // The header's <th> cells.
  header: ReactNode;
  // One row's <td> cells.
  renderRow: (row: Row, index: number) => ReactNode;
  rowClassName?: (row: Row) => string | undefined;
  estimateRowHeight?: number;
  // Classes for the scroll area, besides "virtual-table".
  className?: string;
}

// A real table that draws only the rows in view and a margin; spacer rows
// keep the scroll bar true, and the row count and indexes tell a screen
// reader the table's whole size.
export function VirtualTable<Row>({
  label,
  rows,
  rowKey,
  header,
  renderRow,
  rowClassName,
  estimateRowHeight = 46,
  className = "",
}: VirtualTableProps<Row>) {
  // A new key function would make the list measure every row again, 20,000
  // of them in the catalogue, at each keystroke of a search.
  const keyAt = useCallback((index: number) => rowKey(rows[index]), [rowKey, rows]);
  const windowed = useWindowedRows({ count: rows.length, estimateRowHeight, rowKey: keyAt });
  return (
    <div
      ref={windowed.scrollRef}
      className={["virtual-table", className].filter((name) => name !== "").join(" ")}
      role="region"
      aria-label={label}
      tabIndex={0}
    >
      <table aria-rowcount={rows.length + 1}>
        <thead>
          <tr aria-rowindex={1}>{header}</tr>
        </thead>
        <tbody>
          {windowed.before > 0 && <Spacer height={windowed.before} />}
          {windowed.rows.map((item) => {
            const row = rows[item.index];
            return (
              <tr
                key={item.key}
                ref={windowed.measure}
                data-index={item.index}
                aria-rowindex={item.index + 2}
                className={rowClassName?.(row)}
              >
                {renderRow(row, item.index)}
              </tr>
            );
          })}
          {windowed.after > 0 && <Spacer height={windowed.after} />}
        </tbody>
      </table>
    </div>
  );
}

function Spacer({ height }: { height: number }) {
  return (
    <tr className="virtual-spacer" aria-hidden="true">
      <td style={{ height }} />
    </tr>
  );
}
