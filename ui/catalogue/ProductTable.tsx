import { memo } from "react";
import { Pencil, Trash2 } from "lucide-react";
import { EmptyState } from "../shell/controls/EmptyState";
import { VirtualTable } from "../shell/controls/VirtualTable";
import type { ProductRow } from "./productRow";
import {
  batchCell,
  expiryWatched,
  medicineCell,
  packagingCell,
  priceCell,
  stateBadge,
  stockCell,
  type CellTexts,
} from "./productList";

export interface ProductTableProps {
  products: readonly ProductRow[];
  now: Date;
  onEdit: (product: ProductRow) => void;
  onRemove: (product: ProductRow) => void;
}

function TwoLines({ texts, subClass = "cell-sub" }: { texts: CellTexts; subClass?: string }) {
  return (
    <>
      <b>{texts.main}</b>
      {texts.sub !== "" && <div className={subClass}>{texts.sub}</div>}
    </>
  );
}

interface ProductCellsProps {
  product: ProductRow;
  now: Date;
  onEdit: (product: ProductRow) => void;
  onRemove: (product: ProductRow) => void;
}

// A row is drawn again only when its medicine changes.
const ProductCells = memo(function ProductCells({ product, now, onEdit, onRemove }: ProductCellsProps) {
  const badge = stateBadge(product, now);
  return (
    <>
      <td>
        <TwoLines texts={medicineCell(product)} />
      </td>
      <td>
        <TwoLines texts={packagingCell(product)} />
      </td>
      <td>
        <TwoLines texts={batchCell(product)} subClass={expiryWatched(product, now) ? "cell-sub text-danger" : "cell-sub"} />
      </td>
      <td className="right">
        <TwoLines texts={priceCell(product)} />
      </td>
      <td>
        <TwoLines texts={stockCell(product)} />
      </td>
      <td>
        <span className={badge.className}>{badge.label}</span>
      </td>
      <td className="right">
        <div className="row-actions">
          <button type="button" className="icon-btn" aria-label="Modifier le médicament" onClick={() => onEdit(product)}>
            <Pencil />
          </button>
          <button
            type="button"
            className="icon-btn red"
            title="Retirer le médicament"
            aria-label="Retirer le médicament"
            onClick={() => onRemove(product)}
          >
            <Trash2 />
          </button>
        </div>
      </td>
    </>
  );
});

const header = (
  <>
    <th>Code / Médicament</th>
    <th>Conditionnement</th>
    <th>Lot &amp; péremption</th>
    <th className="right">Prix détail</th>
    <th>Stock disponible</th>
    <th>État</th>
    <th />
  </>
);

const productKey = (product: ProductRow) => product.id;

// The badges are judged against the time the list was loaded. Drawn again
// only when its rows or handlers change, not at each keystroke of the search.
export const ProductTable = memo(function ProductTable({ products, now, onEdit, onRemove }: ProductTableProps) {
  return (
    <div className="panel">
      <VirtualTable
        label="Médicaments"
        rows={products}
        rowKey={productKey}
        header={header}
        renderRow={(product) => <ProductCells product={product} now={now} onEdit={onEdit} onRemove={onRemove} />}
        estimateRowHeight={52}
        className="table-wrap"
      />
      {products.length === 0 && <EmptyState text="Aucun médicament ne correspond à la recherche." />}
    </div>
  );
});
