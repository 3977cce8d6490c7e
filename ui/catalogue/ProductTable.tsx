import { Pencil, Trash2 } from "lucide-react";
import { EmptyState } from "../shell/controls/EmptyState";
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

export function ProductTable({ products, onEdit, onRemove }: ProductTableProps) {
  const now = new Date();
  return (
    <div className="panel table-wrap">
      <table>
        <thead>
          <tr>
            <th>Code / Médicament</th>
            <th>Conditionnement</th>
            <th>Lot &amp; péremption</th>
            <th className="right">Prix détail</th>
            <th>Stock disponible</th>
            <th>État</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {products.map((product) => {
            const badge = stateBadge(product, now);
            return (
              <tr key={product.id}>
                <td>
                  <TwoLines texts={medicineCell(product)} />
                </td>
                <td>
                  <TwoLines texts={packagingCell(product)} />
                </td>
                <td>
                  <TwoLines
                    texts={batchCell(product)}
                    subClass={expiryWatched(product, now) ? "cell-sub text-danger" : "cell-sub"}
                  />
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
                    <button type="button" className="icon-btn" onClick={() => onEdit(product)}>
                      <Pencil />
                    </button>
                    <button
                      type="button"
                      className="icon-btn red"
                      title="Retirer le médicament"
                      onClick={() => onRemove(product)}
                    >
                      <Trash2 />
                    </button>
                  </div>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {products.length === 0 && <EmptyState text="Aucun médicament ne correspond à la recherche." />}
    </div>
  );
}
