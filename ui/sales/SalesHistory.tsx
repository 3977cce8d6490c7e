import { Eye, Printer, ReceiptText } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Modal } from "../shell/controls/Modal";
import { VirtualTable } from "../shell/controls/VirtualTable";
import { formatDate, formatMoney, formatNumber } from "../db/format";
import { roundMoney } from "../db/money";
import { readStoredAmount } from "../db/numbers";
import type { SqlRow } from "../platform";
import type { SaleRow } from "./salesData";

export type ReprintKind = "A4" | "Thermique58" | "Thermique80";

export interface SaleDetail {
  sale: SaleRow;
  items: SqlRow[];
}

function customerName(sale: SaleRow): string {
  return sale.customer || "Client comptoir";
}

export interface SalesHistoryProps {
  open: boolean;
  sales: readonly SaleRow[];
  onClose: () => void;
  onOpenSale: (sale: SaleRow) => void;
}

export function SalesHistory({ open, sales, onClose, onOpenSale }: SalesHistoryProps) {
  return (
    <Modal open={open} title="Historique des ventes" onClose={onClose} wide>
      <VirtualTable
        label="Historique des ventes"
        className="table-wrap"
        rows={sales}
        rowKey={(sale) => sale.id}
        header={
          <>
            <th>Référence</th>
            <th>Date</th>
            <th>Client</th>
            <th>Statut</th>
            <th className="right">Payé / Total</th>
            <th />
          </>
        }
        renderRow={(sale) => <SaleCells sale={sale} onOpenSale={onOpenSale} />}
      />
    </Modal>
  );
}

function SaleCells({ sale, onOpenSale }: { sale: SaleRow; onOpenSale: (sale: SaleRow) => void }) {
  return (
    <>
      <td>
        <b>{sale.reference}</b>
      </td>
      <td>{formatDate(sale.date)}</td>
      <td>{customerName(sale)}</td>
      <td>
        <span className={sale.status === "Crédit" ? "badge danger" : "badge success"}>{sale.status}</span>
      </td>
      <td className="right">
        {formatMoney(sale.paid)} / <b>{formatMoney(sale.total)}</b>
      </td>
      <td>
        <button type="button" className="icon-btn" aria-label={`Voir la vente ${sale.reference}`} onClick={() => onOpenSale(sale)}>
          <Eye />
        </button>
      </td>
    </>
  );
}

export interface SaleDetailWindowProps {
  detail: SaleDetail | null;
  onClose: () => void;
  onReprint: (detail: SaleDetail, kind: ReprintKind) => void;
}

export function SaleDetailWindow({ detail, onClose, onReprint }: SaleDetailWindowProps) {
  if (!detail) return null;
  const { sale, items } = detail;
  return (
    <Modal open title={`Vente ${sale.reference}`} onClose={onClose}>
      <div className="detail-list">
        <div>
          <small>Date</small>
          <b>{formatDate(sale.date)}</b>
        </div>
        <div>
          <small>Client</small>
          <b>{customerName(sale)}</b>
        </div>
        <div>
          <small>Total</small>
          <b>{formatMoney(sale.total)}</b>
        </div>
        <div>
          <small>Reste</small>
          <b>{formatMoney(roundMoney(readStoredAmount(sale.total) - readStoredAmount(sale.paid)))}</b>
        </div>
      </div>
      <div className="mini-lines">
        {items.map((item) => (
          <div key={String(item.id)}>
            <span>
              {item.product_name} × {formatNumber(item.quantity)} {item.sale_unit || "unité"}
            </span>
            <b>{formatMoney(item.total)}</b>
          </div>
        ))}
      </div>
      <div className="modal-actions">
        <Button type="button" variant="secondary" icon={Printer} onClick={() => onReprint(detail, "A4")}>
          Facture A4
        </Button>
        <Button type="button" icon={ReceiptText} onClick={() => onReprint(detail, "Thermique58")}>
          Petit ticket 58 mm
        </Button>
        <Button type="button" icon={ReceiptText} onClick={() => onReprint(detail, "Thermique80")}>
          Ticket 80 mm
        </Button>
      </div>
    </Modal>
  );
}
