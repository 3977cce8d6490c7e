import { memo, useCallback, useDeferredValue, useMemo, useState, type FormEvent } from "react";
import { Pencil, Save, Trash2, Truck, UserPlus, Users } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { EmptyState } from "../shell/controls/EmptyState";
import { Field } from "../shell/controls/Field";
import { bindFields } from "../shell/controls/fieldBinding";
import { Modal } from "../shell/controls/Modal";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import type { SaveOutcome } from "../shell/controls/saveOutcome";
import { SearchBox } from "../shell/controls/SearchBox";
import { TextField } from "../shell/controls/TextField";
import { useLoad } from "../shell/controls/useLoad";
import { usePageSave } from "../shell/controls/usePageSave";
import { VirtualGrid } from "../shell/controls/VirtualGrid";
import type { PageProps } from "../shell/pageContract";
import { writeBatch, writeOne } from "../db/access";
import { askOkCancel } from "../platform";
import type { PartnerRow } from "./products";
import {
  emptyPartnerForm,
  matchesPartner,
  owedRefusal,
  partnerDeleteStatement,
  partnerFormOf,
  partnerInitials,
  partnerNameLabel,
  partnerNoun,
  partnerSaveRefusal,
  partnerSaveStatement,
  taxNumbersLine,
  type PartnerForm,
  type PartnerTable,
} from "./partners";
import { loadPartners, readCustomerOwed, type PartnerLists } from "./partnersData";

const noLists: PartnerLists = { customers: [], suppliers: [] };

const linkedPartner = () => "Cette fiche est liée à un historique et ne peut pas être supprimée.";

interface PartnerCardProps {
  row: PartnerRow;
  table: PartnerTable;
  deleting: boolean;
  onEdit: (row: PartnerRow) => void;
  onDelete: (row: PartnerRow) => void;
}

// Drawn again only when its row, the tab or a delete under way changes.
const PartnerCard = memo(function PartnerCard({ row, table, deleting, onEdit, onDelete }: PartnerCardProps) {
  const taxLine = table === "suppliers" ? taxNumbersLine(row) : null;
  return (
    <div className="partner-card">
      <div className={table === "suppliers" ? "partner-avatar suppliers" : "partner-avatar"}>{partnerInitials(row.name)}</div>
      <div className="partner-info">
        <b>{row.name}</b>
        <p>{row.phone || "Aucun téléphone"}</p>
        <small>{row.address || "Adresse non renseignée"}</small>
        {taxLine !== null && <small>{taxLine}</small>}
      </div>
      <div className="row-actions">
        <button type="button" className="icon-btn" aria-label="Modifier" onClick={() => onEdit(row)}>
          <Pencil />
        </button>
        <button
          type="button"
          className="icon-btn red"
          title="Supprimer"
          aria-label={`Supprimer ${row.name}`}
          disabled={deleting}
          aria-busy={deleting || undefined}
          onClick={() => onDelete(row)}
        >
          <Trash2 />
        </button>
      </div>
    </div>
  );
});

export function PartnersPage({ notify = () => undefined }: PageProps) {
  const [tab, setTab] = useState<PartnerTable>("customers");
  // Before the first read the lists are empty; a failed read shows why.
  const partners = useLoad(loadPartners, []);
  const { customers, suppliers } = partners.data ?? noLists;
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<PartnerForm>(emptyPartnerForm);
  const [editedId, setEditedId] = useState<number | null>(null);
  const [searchText, setSearchText] = useState("");
  const stored = (message: string) => {
    notify(message);
    void partners.reload();
  };
  const saving = usePageSave(notify, stored);
  const deleting = usePageSave(notify, stored);

  const openPartnerForm = useCallback((row?: PartnerRow) => {
    setEditedId(row ? row.id : null);
    setForm(row ? partnerFormOf(row) : emptyPartnerForm);
    setFormOpen(true);
  }, []);

  const chooseTab = (next: PartnerTable) => {
    setTab(next);
    setSearchText("");
  };

  const savePartner = async (): Promise<SaveOutcome> => {
    const refusal = partnerSaveRefusal(form);
    if (refusal) return { kind: "refused", message: refusal };
    const statement = partnerSaveStatement(tab, form, editedId);
    await writeOne(statement.sql, statement.params);
    const message =
      editedId === null ? "Nouvelle fiche enregistrée et conservée dans SQLite." : "Fiche modifiée et conservée dans SQLite.";
    return { kind: "stored", message };
  };

  const submitPartner = (event: FormEvent) => {
    event.preventDefault();
    void saving.store(savePartner, "Enregistrement impossible : ", () => setFormOpen(false));
  };

  // A customer who owes is refused before the question, with what is owed;
  // the statement's own guard holds if a sale on credit came in between.
  const owedBy = async (row: PartnerRow, table: PartnerTable) =>
    table === "customers" ? owedRefusal(row.name, await readCustomerOwed(row.id)) : null;

  const deletePartner = async (row: PartnerRow, table: PartnerTable): Promise<SaveOutcome> => {
    const owing = await owedBy(row, table);
    if (owing !== null) return { kind: "refused", message: owing };
    const confirmed = await askOkCancel(`Supprimer ${row.name} ?`, { title: "MESSAGE IMPORTANT", kind: "warning" });
    if (!confirmed) return { kind: "nothing" };
    try {
      await writeBatch([partnerDeleteStatement(table, row.id)]);
    } catch (failure) {
      const owingNow = await owedBy(row, table).catch(() => null);
      if (owingNow !== null) return { kind: "refused", message: owingNow };
      throw failure;
    }
    return { kind: "stored", message: "Fiche supprimée." };
  };

  const storeDelete = deleting.store;
  const startDelete = useCallback(
    (row: PartnerRow) => void storeDelete(() => deletePartner(row, tab), linkedPartner),
    // deletePartner reads nothing else that changes: the lists' reload is
    // the same from one drawing to the next.
    [storeDelete, tab],
  );

  const rows = tab === "customers" ? customers : suppliers;
  // The box shows each keystroke at once; the cards follow when there is time.
  const deferredSearch = useDeferredValue(searchText);
  const shown = useMemo(() => rows.filter((row) => matchesPartner(row, deferredSearch)), [rows, deferredSearch]);
  const noun = partnerNoun(tab);
  const { input, text } = bindFields(form, setForm);

  return (
    <>
      <PageTitle
        title="Clients & fournisseurs"
        subtitle="Répertoire des partenaires de la pharmacie"
        actions={
          <Button type="button" icon={UserPlus} onClick={() => openPartnerForm()}>
            {tab === "customers" ? "Nouveau client" : "Nouveau fournisseur"}
          </Button>
        }
      />
      {partners.error !== null && <ReadError reason={partners.error} onRetry={partners.reload} />}
      {partners.error === null && (
        <>
          <div className="tabs">
            <button type="button" className={tab === "customers" ? "active" : ""} onClick={() => chooseTab("customers")}>
              <Users />
              Clients <span>{customers.length}</span>
            </button>
            <button type="button" className={tab === "suppliers" ? "active" : ""} onClick={() => chooseTab("suppliers")}>
              <Truck />
              Fournisseurs <span>{suppliers.length}</span>
            </button>
          </div>
          <div className="toolbar">
            <SearchBox value={searchText} onChange={setSearchText} placeholder="Rechercher par nom, téléphone ou adresse…" />
          </div>
          {shown.length === 0 ? (
            <EmptyState text={`Aucun ${noun} trouvé.`} />
          ) : (
            <VirtualGrid
              label={tab === "customers" ? "Clients" : "Fournisseurs"}
              className="cards-list"
              items={shown}
              itemKey={(row) => row.id}
              minItemWidth={290}
              estimateRowHeight={100}
              renderItem={(row) => (
                <PartnerCard row={row} table={tab} deleting={deleting.busy} onEdit={openPartnerForm} onDelete={startDelete} />
              )}
            />
          )}
        </>
      )}
      <Modal open={formOpen} title={`${editedId === null ? "Nouveau" : "Modifier"} ${noun}`} onClose={() => setFormOpen(false)}>
        <form onSubmit={submitPartner}>
          <TextField label={partnerNameLabel} {...text("name")} />
          <Field label="Téléphone">
            <input type="text" {...input("phone")} />
          </Field>
          <Field label="Adresse">
            <textarea {...input("address")} />
          </Field>
          {tab === "suppliers" && (
            <div className="form-grid cols2">
              <Field label="NIF">
                <input type="text" {...input("nif")} />
              </Field>
              <Field label="STAT">
                <input type="text" {...input("stat")} />
              </Field>
            </div>
          )}
          <div className="modal-actions">
            <Button type="button" variant="ghost" onClick={() => setFormOpen(false)}>
              Annuler
            </Button>
            <Button type="submit" icon={Save} busy={saving.busy}>
              Enregistrer
            </Button>
          </div>
        </form>
      </Modal>
    </>
  );
}
