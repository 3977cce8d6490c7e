import { useState } from "react";
import { FileDown, Filter, RefreshCw } from "lucide-react";
import { formatMoney, formatNumber, todayIso } from "../db/format";
import { Button } from "../shell/controls/Button";
import { EmptyState } from "../shell/controls/EmptyState";
import { DateField } from "../shell/controls/DateField";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import type { Notify } from "../shell/notices";
import type { PageProps, Settings } from "../shell/pageContract";
import { KpiCards } from "./KpiCards";
import { accountingSummary, bestSellersTable, salesJournal, type TableDocument } from "./reportDocuments";
import { defaultPeriod, loadPeriodReport, periodIsValid, readActiveProducts, type PeriodReport } from "./reportFigures";
import {
  periodCards,
  periodDocuments,
  reportRole,
  shownBestSellers,
  stockCards,
  stockOnlyDocument,
  type ReportDocumentButton,
  type ReportDocumentKey,
} from "./reportView";
import type { DocumentRequest } from "../documents/documentRegistry";
import { documentJobText } from "../documents/documentJob";
import { useDocumentJob } from "../documents/useDocumentJob";

function tableRequest(document: TableDocument, settings: Settings | undefined): DocumentRequest {
  return { name: "tableReport", args: [document.title, document.columns, document.rows, settings, document.footRow] };
}

async function fullStockRequest(settings: Settings | undefined): Promise<DocumentRequest> {
  return { name: "stockState", args: [await readActiveProducts(), settings] };
}

export function ReportsPage({ settings, notify = () => undefined, role }: PageProps) {
  const [period, setPeriod] = useState(() => defaultPeriod(todayIso()));
  // The period whose figures are read: the dates as they stood at the last
  // "Actualiser". Each press reads again, and only the last read shows.
  const [asked, setAsked] = useState(period);
  const loaded = useLoad(() => loadPeriodReport(asked.start, asked.end), [asked]);
  const view = reportRole(role);

  const loadReports = () => {
    if (!periodIsValid(period.start, period.end)) {
      notify("La date de début doit précéder la date de fin.", "error");
      return;
    }
    setAsked({ ...period });
  };

  const report = loaded.data;
  if (!report && loaded.error === null) return <div className="page-loader">Préparation des rapports…</div>;
  // A failed read shows why in place of the figures.
  const readError = loaded.error !== null && <ReadError reason={loaded.error} onRetry={loaded.reload} />;

  const requests = (key: ReportDocumentKey, shown: PeriodReport): DocumentRequest | Promise<DocumentRequest> => {
    const printing: Record<ReportDocumentKey, () => DocumentRequest | Promise<DocumentRequest>> = {
      journal: () => tableRequest(salesJournal(shown, period.start, period.end), settings),
      accounting: () => tableRequest(accountingSummary(shown, period.start, period.end), settings),
      stock: () => fullStockRequest(settings),
      bestSellers: () => tableRequest(bestSellersTable(shown), settings),
    };
    return printing[key]();
  };
  const print = (key: ReportDocumentKey) => () => (report ? requests(key, report) : Promise.reject(new Error("rapport non chargé")));

  if (view === "stock") {
    return (
      <>
        <PageTitle title="Rapport & PDF — Stocks" subtitle="État des quantités, valeurs, lots et péremptions" />
        {readError}
        {report && (
          <>
            <KpiCards cards={stockCards(report.stock)} />
            <section className="panel report-stock-only">
              <div className="panel-head">
                <div>
                  <h2>Document PDF autorisé</h2>
                  <p>Rapport complet concernant les stocks</p>
                </div>
              </div>
              <DocumentButtons buttons={[stockOnlyDocument]} onPrint={print} notify={notify} />
            </section>
          </>
        )}
      </>
    );
  }

  const setDate = (field: "start" | "end", value: string) => setPeriod((current) => ({ ...current, [field]: value }));
  return (
    <>
      <PageTitle
        title="Rapports & PDF"
        subtitle={view === "seller" ? "Rapports autorisés sur les ventes" : "Analyse des ventes, marges, achats et dépenses"}
      />
      <form
        className="filter-card"
        onSubmit={(event) => {
          // A date field still refusing its text holds the form back.
          event.preventDefault();
          loadReports();
        }}
      >
        <div>
          <Filter size={17} />
          <b>Période d'analyse</b>
        </div>
        <DateField label="Du" value={period.start} onChange={(date) => setDate("start", date)} />
        <DateField label="Au" required value={period.end} onChange={(date) => setDate("end", date)} />
        <Button type="submit" icon={RefreshCw}>
          Actualiser
        </Button>
      </form>
      {readError}
      {report && (
        <>
          <KpiCards cards={periodCards(view, report)} compact={view === "seller"} />
          <div className="report-grid">
            <section className="panel">
              <div className="panel-head">
                <div>
                  <h2>Documents PDF</h2>
                  <p>Prêts à imprimer ou archiver</p>
                </div>
              </div>
              <DocumentButtons buttons={periodDocuments(view)} onPrint={print} notify={notify} />
            </section>
            <section className="panel">
              <div className="panel-head">
                <div>
                  <h2>Meilleures ventes</h2>
                  <p>Sur la période sélectionnée</p>
                </div>
              </div>
              {report.items.length === 0 ? (
                <EmptyState text="Aucune vente sur cette période." />
              ) : (
                <div className="top-products">
                  {report.items.slice(0, shownBestSellers).map((item, index) => (
                    <div key={`${item.product_id}-${item.product_name}`}>
                      <span className="rank">{index + 1}</span>
                      <div>
                        <b>{item.product_name}</b>
                        <small>{formatNumber(item.base_quantity)} unité(s) de détail sortie(s)</small>
                      </div>
                      <strong>{formatMoney(item.revenue)}</strong>
                    </div>
                  ))}
                </div>
              )}
            </section>
          </div>
        </>
      )}
    </>
  );
}

interface DocumentButtonsProps {
  buttons: readonly ReportDocumentButton[];
  onPrint: (key: ReportDocumentKey) => () => DocumentRequest | Promise<DocumentRequest>;
  notify: Notify;
}

function DocumentButtons({ buttons, onPrint, notify }: DocumentButtonsProps) {
  return (
    <div className="report-actions">
      {buttons.map((button) => (
        <ReportDocument key={button.key} button={button} request={onPrint(button.key)} notify={notify} />
      ))}
    </div>
  );
}

interface ReportDocumentProps {
  button: ReportDocumentButton;
  request: () => DocumentRequest | Promise<DocumentRequest>;
  notify: Notify;
}

// A saved or cancelled document shows nothing more; one not saved says why.
function ReportDocument({ button: { title, description, icon: Icon }, request, notify }: ReportDocumentProps) {
  const job = useDocumentJob(notify);
  return (
    <button type="button" disabled={job.running} aria-busy={job.mine || undefined} onClick={() => void job.start(request)}>
      <span>
        <Icon size={17} />
      </span>
      <div>
        <b>{title}</b>
        <small>{job.mine ? documentJobText(job.pages) : description}</small>
      </div>
      <FileDown size={17} />
    </button>
  );
}
