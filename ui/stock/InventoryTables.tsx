import { memo } from "react";
import { Pen } from "lucide-react";
import { formatDate, formatMoney, formatNumber } from "../db/format";
import { roundMoney } from "../db/money";
import { readableStock, unitCost } from "../db/units";
import { Button } from "../shell/controls/Button";
import { EmptyState } from "../shell/controls/EmptyState";
import { VirtualTable } from "../shell/controls/VirtualTable";
import type { InventoryProduct, StockCount } from "./inventoryRules";

function orDash(value: string | null | undefined): string {
  return value === undefined || value === null || value === "" ? "—" : value;
}

function NameCell({ product }: { product: InventoryProduct }) {
  return (
    <td>
      <b>{product.name}</b>
      <span className="cell-sub">{product.code}</span>
    </td>
  );
}

const StockCells = memo(function StockCells({ product }: { product: InventoryProduct }) {
  return (
    <>
      <NameCell product={product} />
      <td>{orDash(product.category)}</td>
      <td>{orDash(product.batch_number)}</td>
      <td>{formatDate(product.expiry_date)}</td>
      <td>
        <b>{readableStock(product)}</b>
        <span className="cell-sub">{`${formatNumber(product.stock)} ${product.sale_unit ?? ""} au total`}</span>
      </td>
      <td className="right">{formatMoney(roundMoney(product.stock * unitCost(product)))}</td>
    </>
  );
});

const stockHeader = (
  <>
    <th>Médicament</th>
    <th>Catégorie</th>
    <th>Lot</th>
    <th>Péremption</th>
    <th>Stock réel</th>
    <th className="right">Valeur achat</th>
  </>
);

const productKey = (product: InventoryProduct) => product.id;

export function StockTable({ products }: { products: readonly InventoryProduct[] }) {
  return (
    <section className="panel">
      <VirtualTable
        label="Inventaire automatique"
        className="table-wrap"
        rows={products}
        rowKey={productKey}
        header={stockHeader}
        renderRow={(product) => <StockCells product={product} />}
      />
    </section>
  );
}

export interface CorrectionsPanelProps {
  products: readonly InventoryProduct[];
  onAdjust: (product: InventoryProduct) => void;
}

const CorrectionCells = memo(function CorrectionCells({ product, onAdjust }: { product: InventoryProduct; onAdjust: (product: InventoryProduct) => void }) {
  return (
    <>
      <NameCell product={product} />
      <td>{readableStock(product)}</td>
      <td className="right">
        <Button variant="tiny" icon={Pen} type="button" onClick={() => onAdjust(product)}>
          Ajuster
        </Button>
      </td>
    </>
  );
});

const correctionsHeader = (
  <>
    <th>Médicament</th>
    <th>Stock automatique</th>
    <th />
  </>
);

export function CorrectionsPanel({ products, onAdjust }: CorrectionsPanelProps) {
  return (
    <section className="panel">
      <div className="panel-head">
        <div>
          <h2>Corrections manuelles rapides</h2>
          <p>Ajustement unitaire avec motif obligatoire et mouvement traçable.</p>
        </div>
      </div>
      <VirtualTable
        label="Corrections manuelles rapides"
        className="table-wrap"
        rows={products}
        rowKey={productKey}
        header={correctionsHeader}
        renderRow={(product) => <CorrectionCells product={product} onAdjust={onAdjust} />}
      />
    </section>
  );
}

export function CountHistory({ counts }: { counts: readonly StockCount[] }) {
  return (
    <section className="panel">
      <div className="panel-head">
        <div>
          <h2>Historique des inventaires manuels</h2>
          <p>{`${counts.length} inventaire(s) validé(s)`}</p>
        </div>
      </div>
      <div className="table-wrap">
        <table>
          <thead>
            <tr>
              <th>Référence</th>
              <th>Date</th>
              <th>Note</th>
              <th>Statut</th>
            </tr>
          </thead>
          <tbody>
            {counts.map((count) => (
              <tr key={count.id}>
                <td>
                  <b>{count.reference}</b>
                </td>
                <td>{formatDate(count.date)}</td>
                <td>{count.notes}</td>
                <td>
                  <span className="badge success">Validé</span>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {counts.length === 0 && <EmptyState />}
    </section>
  );
}
