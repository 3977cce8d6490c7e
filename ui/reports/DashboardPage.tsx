import {
  ArrowDownToLine,
  ArrowUpFromLine,
  CalendarClock,
  Check,
  ChevronRight,
  ClipboardCheck,
  ShoppingCart,
  TriangleAlert,
} from "lucide-react";
import { formatDate, formatMoney } from "../db/format";
import { readableStock } from "../db/units";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { EmptyState } from "../shell/controls/EmptyState";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import type { PageProps } from "../shell/pageContract";
import { loadDashboard } from "./dashboardFigures";
import {
  batchText,
  customerName,
  dashboardCards,
  dashboardPanels,
  dashboardRole,
  dashboardSubtitle,
  isIncoming,
  movementLine,
  movementQuantity,
  statusBadgeClass,
  thresholdText,
} from "./dashboardView";
import { KpiCards } from "./KpiCards";

export function DashboardPage({ settings, go, role }: PageProps) {
  const dashboard = useLoad(loadDashboard, []);
  const view = dashboardRole(role);

  if (dashboard.error !== null) {
    return (
      <>
        <PageTitle title="Tableau de bord" subtitle={dashboardSubtitle(view, settings)} />
        <ReadError reason={dashboard.error} onRetry={dashboard.reload} />
      </>
    );
  }
  const data = dashboard.data;
  if (!data) return <div className="page-loader">Chargement du tableau de bord…</div>;

  const panels = dashboardPanels(view);
  const openSales = () => go?.("sales");
  return (
    <>
      <PageTitle
        title="Tableau de bord"
        subtitle={dashboardSubtitle(view, settings)}
        actions={
          panels.newSale && (
            <Button icon={ShoppingCart} onClick={openSales}>
              Nouvelle vente
            </Button>
          )
        }
      />
      <KpiCards cards={dashboardCards(view, data.k, data.sales.length)} />
      <div className="dashboard-grid">
        {panels.sales && <RecentSales sales={data.sales} onSeeAll={openSales} />}
        {panels.stockAlerts && <StockAlerts products={data.low} />}
        {panels.expiries && <NearExpiries products={data.exp} />}
        {panels.movements && <RecentMovements movements={data.movements} />}
      </div>
    </>
  );
}

function RecentSales({ sales, onSeeAll }: { sales: SqlRow[]; onSeeAll: () => void }) {
  return (
    <section className="panel span2">
      <div className="panel-head">
        <div>
          <h2>Ventes récentes</h2>
          <p>Dernières opérations de caisse</p>
        </div>
        <button type="button" className="link-btn" onClick={onSeeAll}>
          Tout voir <ChevronRight size={16} />
        </button>
      </div>
      {sales.length === 0 ? (
        <EmptyState text="Aucune vente enregistrée." />
      ) : (
        <div className="table-wrap">
          <table>
            <thead>
              <tr>
                <th>Référence</th>
                <th>Date</th>
                <th>Client</th>
                <th>Paiement</th>
                <th className="right">Montant</th>
              </tr>
            </thead>
            <tbody>
              {sales.map((sale) => (
                <tr key={sale.id}>
                  <td>
                    <b>{sale.reference}</b>
                  </td>
                  <td>{formatDate(sale.date)}</td>
                  <td>{customerName(sale.customer)}</td>
                  <td>
                    <span className={statusBadgeClass(sale.status)}>{sale.status}</span>
                  </td>
                  <td className="right">
                    <b>{formatMoney(sale.total)}</b>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

function StockAlerts({ products }: { products: SqlRow[] }) {
  return (
    <section className="panel">
      <div className="panel-head">
        <div>
          <h2>Alertes de stock</h2>
          <p>Produits au seuil minimum</p>
        </div>
        <span className="count danger">{products.length}</span>
      </div>
      {products.length === 0 ? (
        <div className="ok-state">
          <ClipboardCheck size={18} />
          Tous les stocks sont suffisants.
        </div>
      ) : (
        <div className="alert-list">
          {products.map((product) => (
            <div key={product.id}>
              <div className="alert-icon red">
                <TriangleAlert size={16} />
              </div>
              <div>
                <b>{product.name}</b>
                <small>Stock : {readableStock(product)}</small>
              </div>
              <span>{thresholdText(product.min_stock, product.sale_unit)}</span>
            </div>
          ))}
        </div>
      )}
    </section>
  );
}

function NearExpiries({ products }: { products: SqlRow[] }) {
  return (
    <section className="panel">
      <div className="panel-head">
        <div>
          <h2>Péremptions proches</h2>
          <p>Dans les 90 prochains jours</p>
        </div>
        <span className="count orange">{products.length}</span>
      </div>
      {products.length === 0 ? (
        <div className="ok-state">
          <Check size={18} />
          Aucune péremption proche.
        </div>
      ) : (
        <div className="alert-list">
          {products.map((product) => (
            <div key={product.id}>
              <div className="alert-icon orange">
                <CalendarClock size={16} />
              </div>
              <div>
                <b>{product.name}</b>
                <small>{batchText(product.batch_number)}</small>
              </div>
              <span>{formatDate(product.expiry_date)}</span>
            </div>
          ))}
        </div>
      )}
    </section>
  );
}

function RecentMovements({ movements }: { movements: SqlRow[] }) {
  return (
    <section className="panel span2">
      <div className="panel-head">
        <div>
          <h2>Mouvements de stock récents</h2>
          <p>Traçabilité des entrées et sorties</p>
        </div>
      </div>
      {movements.length === 0 ? (
        <EmptyState />
      ) : (
        <div className="movement-list">
          {movements.map((movement) => {
            const incoming = isIncoming(movement.quantity);
            return (
              <div key={movement.id}>
                <div className={incoming ? "move-icon in" : "move-icon out"}>
                  {incoming ? <ArrowDownToLine size={16} /> : <ArrowUpFromLine size={16} />}
                </div>
                <div>
                  <b>{movement.product}</b>
                  <small>{movementLine(movement.reason, movement.type, formatDate(movement.date))}</small>
                </div>
                <strong>{movementQuantity(movement.quantity)}</strong>
              </div>
            );
          })}
        </div>
      )}
    </section>
  );
}
