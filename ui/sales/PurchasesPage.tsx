import { memo, useMemo, useState, type FormEvent } from "react";
import { Coins, PackagePlus, Plus, Save, Trash2, Truck } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { EmptyState } from "../shell/controls/EmptyState";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { NumberField } from "../shell/controls/NumberField";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import { useWriteGuard } from "../shell/controls/useWriteGuard";
import { VirtualTable } from "../shell/controls/VirtualTable";
import type { PageProps } from "../shell/pageContract";
import { writeBatch } from "../db/access";
import { errorText } from "../db/errors";
import { formatDate, formatMoney, formatNumber, makeReference, todayIso } from "../db/format";
import { roundMoney } from "../db/money";
import { MedicinePicker } from "./MedicinePicker";
import { productIndex, type ProductIndex } from "./productSearch";
import type { ProductRow } from "./products";
import {
  blankPurchaseLine,
  convertedQuantity,
  linesKeepingExpiry,
  priceLabel,
  priceRules,
  productById,
  purchaseRefusal,
  purchaseStatements,
  quantityLabel,
  quantityRules,
  receiveFormats,
  shownPurchaseTotal,
  supplySuccessMessage,
  updatePurchaseLine,
  type PurchaseField,
  type PurchaseLine,
  type ShownTotal,
} from "./supply";
import { loadPurchasesData, type PurchaseRow, type SupplyLists } from "./supplyData";

const noLists: SupplyLists = { purchases: [], products: [], suppliers: [] };

// Failures show as they arrive here: an error object as its whole text form.
function failureAsItArrives(failure: unknown): string {
  return String(failure);
}

interface LineRowProps {
  line: PurchaseLine;
  products: readonly ProductRow[];
  entries: ProductIndex;
  onChange: (field: PurchaseField, value: string) => void;
  onDelete: () => void;
}

function LineRow({ line, products, entries, onChange, onDelete }: LineRowProps) {
  const product = productById(products, line.product_id);
  const detailLabel = product?.sale_unit ? String(product.sale_unit) : "unités";
  return (
    <div className="purchase-line">
      <MedicinePicker label="Médicament" entries={entries} value={line.product_id} onChange={(id) => onChange("product_id", id)} />
      <Field label="Format reçu">
        <select
          disabled={line.product_id === ""}
          value={line.receive_key}
          onChange={(event) => onChange("receive_key", event.target.value)}
        >
          {receiveFormats(product).map((format) => (
            <option key={format.key} value={format.key}>
              {format.label} = {formatNumber(format.factor)} {product?.sale_unit ?? ""}
            </option>
          ))}
        </select>
      </Field>
      <NumberField label={quantityLabel} value={line.quantity} onChange={(text) => onChange("quantity", text)} {...quantityRules} />
      <NumberField label={priceLabel(line)} value={line.unit_price} onChange={(text) => onChange("unit_price", text)} {...priceRules} />
      <Field label="Lot">
        <input type="text" value={line.batch_number} onChange={(e) => onChange("batch_number", e.target.value)} />
      </Field>
      <DateField label="Péremption" value={line.expiry_date} onChange={(date) => onChange("expiry_date", date)} />
      <div className="conversion-line">
        Entrée réelle :{" "}
        <b>{`${formatNumber(convertedQuantity(line))} ${detailLabel}`}</b>
      </div>
      <button type="button" className="line-delete" aria-label="Supprimer la ligne" onClick={onDelete}>
        <Trash2 />
      </button>
    </div>
  );
}

function refusedLinesText(lines: readonly number[]): string {
  return lines.length === 1 ? `ligne ${lines[0]} à corriger` : `lignes ${lines.join(", ")} à corriger`;
}

// No sum while a line is refused: the other lines alone are not the total.
function PurchaseTotal({ shown }: { shown: ShownTotal }) {
  return (
    <div className="purchase-total">
      <span>Total de l'achat</span>
      {shown.complete ? (
        <b>{formatMoney(shown.total)}</b>
      ) : (
        <>
          <small>{`Total incomplet : ${refusedLinesText(shown.refusedLines)}`}</small>
          <b>—</b>
        </>
      )}
    </div>
  );
}

const PurchaseCells = memo(function PurchaseCells({ row }: { row: PurchaseRow }) {
  return (
    <>
      <td>
        <b>{row.reference}</b>
      </td>
      <td>{formatDate(row.date)}</td>
      <td>{row.supplier || "—"}</td>
      <td className="right">
        <b>{formatMoney(row.total)}</b>
      </td>
      <td>
        <span className="badge success">Réceptionné</span>
      </td>
    </>
  );
});

// The count, the sum and the table of the stored supplies.
function PurchaseHistory({ purchases }: { purchases: PurchaseRow[] }) {
  const sumOfTotals = useMemo(() => roundMoney(purchases.reduce((sum, row) => sum + Number(row.total ?? 0), 0)), [purchases]);
  return (
    <>
      <div className="summary-strip">
        <div>
          <Truck />
          <span>Achats enregistrés</span>
          <b>{purchases.length}</b>
        </div>
        <div>
          <Coins />
          <span>Montant total</span>
          <b>{formatMoney(sumOfTotals)}</b>
        </div>
      </div>
      <div className="panel">
        <VirtualTable
          label="Approvisionnements enregistrés"
          className="table-wrap"
          rows={purchases}
          rowKey={(row) => row.id}
          header={
            <>
              <th>Référence</th>
              <th>Date</th>
              <th>Fournisseur</th>
              <th className="right">Montant</th>
              <th>État</th>
            </>
          }
          renderRow={(row) => <PurchaseCells row={row} />}
        />
        {purchases.length === 0 && <EmptyState text="Aucun approvisionnement enregistré." />}
      </div>
    </>
  );
}

export function PurchasesPage({ notify = () => undefined, reload = async () => undefined }: PageProps) {
  // Before the first read the lists are empty; a failed read shows why.
  const supply = useLoad(loadPurchasesData, []);
  const { purchases, products, suppliers } = supply.data ?? noLists;
  const [formOpen, setFormOpen] = useState(false);
  const [supplierId, setSupplierId] = useState("");
  const [date, setDate] = useState(todayIso);
  const [lines, setLines] = useState<PurchaseLine[]>([]);
  const saving = useWriteGuard();
  const entries = useMemo(() => productIndex(products), [products]);

  const openForm = () => {
    setLines([blankPurchaseLine]);
    setFormOpen(true);
  };

  const changeLine = (index: number, field: PurchaseField, value: string) =>
    setLines((current) => updatePurchaseLine(current, index, field, value, products));

  const savePurchase = async () => {
    const refusal = purchaseRefusal(supplierId, lines);
    if (refusal) {
      notify(refusal, "error");
      return;
    }
    const reference = makeReference("ACH");
    try {
      const results = await writeBatch(purchaseStatements({ reference, supplierId, date }, lines, products));
      notify(supplySuccessMessage(reference, linesKeepingExpiry(lines, results), products));
    } catch (failure) {
      notify(`Erreur : ${failureAsItArrives(failure)}`, "error");
      return;
    }
    setFormOpen(false);
    setLines([]);
    setSupplierId("");
    // The supply is stored: a failed read shows in place of the lists, a
    // failed reload of the other pages says so apart.
    supply.reload();
    try {
      await reload();
    } catch (failure) {
      notify(`Approvisionnement ${reference} enregistré ; actualisation impossible : ${errorText(failure)}`, "error");
    }
  };

  const submitPurchase = (event: FormEvent) => {
    event.preventDefault();
    void saving.run(savePurchase);
  };

  return (
    <>
      <PageTitle
        title="Approvisionnements"
        subtitle="Achats en boîtes, plaquettes, bouteilles ou autres conditionnements avec conversion automatique"
        actions={
          <Button type="button" icon={PackagePlus} onClick={openForm}>
            Nouvel approvisionnement
          </Button>
        }
      />
      {supply.error === null ? (
        <PurchaseHistory purchases={purchases} />
      ) : (
        <ReadError reason={supply.error} onRetry={supply.reload} />
      )}
      <Modal open={formOpen} title="Nouvel approvisionnement" onClose={() => setFormOpen(false)} wide>
        <form onSubmit={submitPurchase}>
          <div className="form-grid cols2">
            <Field label="Fournisseur" required>
              <select required value={supplierId} onChange={(event) => setSupplierId(event.target.value)}>
                <option value="">Choisir…</option>
                {suppliers.map((supplier) => (
                  <option key={supplier.id} value={String(supplier.id)}>
                    {supplier.name}
                  </option>
                ))}
              </select>
            </Field>
            <DateField label="Date" required value={date} onChange={setDate} />
          </div>
          <div className="line-editor">
            <div className="line-head">
              <b>Médicaments reçus</b>
              <Button type="button" variant="secondary" icon={Plus} onClick={() => setLines((c) => [...c, blankPurchaseLine])}>
                Ajouter une ligne
              </Button>
            </div>
            {lines.map((line, index) => (
              <LineRow
                key={index}
                line={line}
                products={products}
                entries={entries}
                onChange={(field, value) => changeLine(index, field, value)}
                onDelete={() => setLines((current) => current.filter((_, position) => position !== index))}
              />
            ))}
          </div>
          <PurchaseTotal shown={shownPurchaseTotal(lines)} />
          <div className="modal-actions">
            <Button type="button" variant="ghost" onClick={() => setFormOpen(false)}>
              Annuler
            </Button>
            <Button type="submit" icon={Save} busy={saving.busy}>
              Enregistrer et convertir le stock
            </Button>
          </div>
        </form>
      </Modal>
    </>
  );
}
