import { memo, useCallback, useMemo, useState, type FormEvent } from "react";
import { CalendarDays, Clock, FileDown, Pencil, Plus, Search, ShieldCheck, Trash2 } from "lucide-react";
import { formatDate, todayIso } from "../db/format";
import { DocumentButton } from "../documents/DocumentButton";
import { askOkCancel, type SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { EmptyState } from "../shell/controls/EmptyState";
import { Modal } from "../shell/controls/Modal";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import { usePageSave } from "../shell/controls/usePageSave";
import { VirtualTable } from "../shell/controls/VirtualTable";
import type { PageProps } from "../shell/pageContract";
import { deleteDuty, loadDuties, saveDuty } from "./dutyData";
import { dutyCycles } from "./dutyDates";
import { DutyForm } from "./DutyForm";
import {
  allCycles,
  blankDuty,
  dutyForm,
  dutyPlanColumns,
  dutyPlanRows,
  dutyPlanTitle,
  dutySummary,
  isCurrentDuty,
  responsibleName,
  shownDuties,
  stateText,
  statusBadgeClass,
  withCycle,
  withStartDate,
  type DutyPeriod,
  type LoadedDuty,
} from "./dutyRota";

const noNotice = () => undefined;
const noPeriods: LoadedDuty[] = [];
const noEmployees: SqlRow[] = [];

export function DutyPage({ settings, notify = noNotice }: PageProps) {
  // A failed read shows why, rather than the lists of the read before.
  const lists = useLoad(loadDuties, []);
  const periods = lists.data?.periods ?? noPeriods;
  const employees = lists.data?.employees ?? noEmployees;
  const [search, setSearch] = useState("");
  const [cycle, setCycle] = useState<string>(allCycles);
  const [form, setForm] = useState<DutyPeriod | null>(null);
  const refresh = lists.reload;
  const writing = usePageSave(notify, (message) => {
    notify(message);
    void refresh();
  });

  const shown = useMemo(() => shownDuties(periods, search, cycle), [periods, search, cycle]);
  const today = todayIso();
  const summary = dutySummary(periods, today);

  const edit = (change: Partial<DutyPeriod>) => setForm((current) => (current ? { ...current, ...change } : current));

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!form) return;
    void writing.store(() => saveDuty(form), "Enregistrement impossible : ", () => setForm(null));
  };

  const store = writing.store;
  const remove = useCallback(
    (period: LoadedDuty) =>
      void store(async () => {
        const confirmed = await askOkCancel(`Supprimer la garde ${period.reference} ?`, {
          title: "Confirmation",
          kind: "warning",
        }).catch(() => false);
        if (!confirmed) return { kind: "nothing" };
        await deleteDuty(period.id);
        return { kind: "stored", message: "Garde supprimée." };
      }, "Suppression impossible : "),
    [store],
  );
  const editPeriod = useCallback((period: LoadedDuty) => setForm(dutyForm(period)), []);

  return (
    <div>
      <PageTitle
        title="Pharmacie de garde"
        subtitle="Planification hebdomadaire, par quinzaine ou mensuelle"
        actions={
          <>
            <DocumentButton
              icon={FileDown}
              request={() => ({ name: "tableReport", args: [dutyPlanTitle, dutyPlanColumns, dutyPlanRows(shown), settings] })}
              notify={notify}
            >
              PDF du planning
            </DocumentButton>
            <Button type="button" icon={Plus} onClick={() => setForm(blankDuty())}>
              Planifier une garde
            </Button>
          </>
        }
      />

      <div className="kpi-grid compact duty-kpis">
        <div className="kpi-card green">
          <div className="kpi-icon">
            <ShieldCheck />
          </div>
          <div>
            <span>Garde actuelle</span>
            <strong>{summary.current}</strong>
            <small>{summary.currentDates}</small>
          </div>
        </div>
        <div className="kpi-card blue">
          <div className="kpi-icon">
            <CalendarDays />
          </div>
          <div>
            <span>Gardes à venir</span>
            <strong>{summary.upcoming}</strong>
            <small>Planifications futures</small>
          </div>
        </div>
      </div>

      <div className="toolbar duty-toolbar">
        <label className="search">
          <Search size={24} />
          <input
            type="text"
            value={search}
            placeholder="Référence, responsable, note…"
            onChange={(event) => setSearch(event.target.value)}
          />
        </label>
        <div className="tabs">
          {[allCycles, ...dutyCycles].map((choice) => (
            <button
              key={choice}
              type="button"
              className={choice === cycle ? "active" : undefined}
              onClick={() => setCycle(choice)}
            >
              {choice}
            </button>
          ))}
        </div>
      </div>

      <section className="panel">
        <div className="panel-head">
          <div>
            <h2>Calendrier des gardes</h2>
            <p>{shown.length} période(s) affichée(s)</p>
          </div>
        </div>
        {lists.error !== null && <ReadError reason={lists.error} onRetry={refresh} />}
        {lists.error === null && shown.length === 0 && <EmptyState text="Aucune garde planifiée pour ce filtre." />}
        {lists.error === null && shown.length > 0 && (
          <VirtualTable
            label="Calendrier des gardes"
            className="table-wrap"
            rows={shown}
            rowKey={(period) => period.id}
            rowClassName={(period) => (isCurrentDuty(period, today) ? "duty-current" : undefined)}
            header={
              <>
                <th>Référence</th>
                <th>Cycle</th>
                <th>Période</th>
                <th>Horaires</th>
                <th>Responsable</th>
                <th>État</th>
                <th />
              </>
            }
            renderRow={(period) => <DutyCells period={period} today={today} onEdit={editPeriod} onDelete={remove} />}
          />
        )}
      </section>

      <Modal
        open={form !== null}
        wide
        title={form?.id === undefined ? "Planifier une garde" : "Modifier la garde"}
        onClose={() => setForm(null)}
      >
        {form && (
          <DutyForm
            form={form}
            employees={employees}
            onEdit={edit}
            onStart={(start) => setForm(withStartDate(form, start))}
            onCycle={(choice) => setForm(withCycle(form, choice))}
            busy={writing.busy}
            onCancel={() => setForm(null)}
            onSubmit={submit}
          />
        )}
      </Modal>
    </div>
  );
}

interface DutyCellsProps {
  period: LoadedDuty;
  today: string;
  onEdit: (period: LoadedDuty) => void;
  onDelete: (period: LoadedDuty) => void;
}

const DutyCells = memo(function DutyCells({ period, today, onEdit, onDelete }: DutyCellsProps) {
  const name = responsibleName(period);
  return (
    <>
      <td>
        <b>{period.reference}</b>
        <div className="cell-sub">{period.label}</div>
      </td>
      <td>
        <span className="badge neutral">{period.period_type}</span>
      </td>
      <td>
        <b>{formatDate(period.start_date)}</b>
        <div className="cell-sub">au {formatDate(period.end_date)}</div>
      </td>
      <td>
        <Clock size={13} /> {period.start_time} – {period.end_time}
      </td>
      <td>
        {name === null ? (
          "Non affecté"
        ) : (
          <>
            <b>{name}</b>
            <div className="cell-sub">{period.employee_code}</div>
          </>
        )}
      </td>
      <td>
        <span className={statusBadgeClass(period.status)}>{stateText(period, today)}</span>
      </td>
      <td>
        <div className="row-actions">
          <button type="button" title="Modifier" aria-label={`Modifier la garde ${period.reference}`} onClick={() => onEdit(period)}>
            <Pencil />
          </button>
          <button
            type="button"
            className="red"
            title="Supprimer"
            aria-label={`Supprimer la garde ${period.reference}`}
            onClick={() => onDelete(period)}
          >
            <Trash2 />
          </button>
        </div>
      </td>
    </>
  );
});
