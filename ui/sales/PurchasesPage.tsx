import { useEffect, useState, type FormEvent } from "react";
import { Coins, PackagePlus, Plus, Save, Trash2, Truck } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { EmptyState } from "../shell/controls/EmptyState";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { PageTitle } from "../shell/controls/PageTitle";
import type { PageProps } from "../shell/pageContract";
import { selectRows, writeBatch } from "../db/access";
import { formatDate, formatMoney, formatNumber, makeReference, todayIso } from "../db/format";
import { readableStock } from "../db/units";
import type { SqlRow } from "../platform";
import type { PartnerRow, ProductRow } from "./products";
import {
  blankPurchaseLine,
  convertedQuantity,
  productById,
  purchaseRefusal,
  purchaseStatements,
  purchaseTotal,
  receiveFormats,
  updatePurchaseLine,
  type PurchaseField,
  type PurchaseLine,
} from "./supply";

type PurchaseRow = SqlRow & { id: number; supplier: string | null };

// Failures show as they arrive here: an error object as its whole text form.
function failureAsItArrives(failure: unknown): string {
  return String(failure);
}

interface LineRowProps {
  line: PurchaseLine;
  products: readonly ProductRow[];
  onChange: (field: PurchaseField, value: string) => void;
  onDelete: () => void;
}

function LineRow({ line, products, onChange, onDelete }: LineRowProps) {
  const product = productById(products, line.product_id);
  const detailLabel = product?.sale_unit ? String(product.sale_unit) : "unités";
  return (
    <div className="purchase-line">
      <Field label="Médicament">
        <select required value={line.product_id} onChange={(event) => onChange("product_id", event.target.value)}>
          <option value="">Choisir…</option>
          {products.map((p) => (
            <option key={p.id} value={String(p.id)}>
              {p.name} — {readableStock(p)}
            </option>
          ))}
        </select>
      </Field>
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
      <Field label="Quantité">
        <input type="number" min={0.01} step={0.01} value={line.quantity} onChange={(e) => onChange("quantity", e.target.value)} />
      </Field>
      <Field label={`Prix / ${line.receive_label || "format"}`}>
        <input type="number" min={0} step="any" value={line.unit_price} onChange={(e) => onChange("unit_price", e.target.value)} />
      </Field>
      <Field label="Lot">
        <input type="text" value={line.batch_number} onChange={(e) => onChange("batch_number", e.target.value)} />
      </Field>
      <Field label="Péremption">
        <input type="date" value={line.expiry_date} onChange={(e) => onChange("expiry_date", e.target.value)} />
      </Field>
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

export function PurchasesPage({ notify = () => undefined, reload = async () => undefined }: PageProps) {
  const [purchases, setPurchases] = useState<PurchaseRow[]>([]);
  const [products, setProducts] = useState<ProductRow[]>([]);
  const [suppliers, setSuppliers] = useState<PartnerRow[]>([]);
  const [formOpen, setFormOpen] = useState(false);
  const [supplierId, setSupplierId] = useState("");
  const [date, setDate] = useState(todayIso);
  const [lines, setLines] = useState<PurchaseLine[]>([]);
  const [saving, setSaving] = useState(false);

  const loadPurchasesData = async () => {
    setPurchases(
      await selectRows<PurchaseRow>(
        "SELECT p.*, s.name AS supplier FROM purchases p LEFT JOIN suppliers s ON s.id = p.supplier_id ORDER BY p.id DESC",
      ),
    );
    setProducts(await selectRows<ProductRow>("SELECT * FROM products WHERE active = 1 ORDER BY name"));
    setSuppliers(await selectRows<PartnerRow>("SELECT * FROM suppliers ORDER BY name"));
  };

  useEffect(() => {
    loadPurchasesData().catch(() => undefined);
  }, []);

  const openForm = () => {
    setLines([blankPurchaseLine]);
    setFormOpen(true);
  };

  const changeLine = (index: number, field: PurchaseField, value: string) =>
    setLines((current) => updatePurchaseLine(current, index, field, value, products));

  const savePurchase = async (event: FormEvent) => {
    event.preventDefault();
    const refusal = purchaseRefusal(supplierId, lines);
    if (refusal) {
      notify(refusal, "error");
      return;
    }
    setSaving(true);
    try {
      const reference = makeReference("ACH");
      await writeBatch(purchaseStatements({ reference, supplierId, date }, lines, products));
      notify(`Approvisionnement ${reference} enregistré et converti en unités de détail.`);
      setFormOpen(false);
      setLines([]);
      setSupplierId("");
      await loadPurchasesData();
      await reload();
    } catch (failure) {
      notify(`Erreur : ${failureAsItArrives(failure)}`, "error");
    } finally {
      setSaving(false);
    }
  };

  const sumOfTotals = purchases.reduce((sum, row) => sum + Number(row.total ?? 0), 0);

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
        <div className="table-wrap">
          <table>
            <thead>
              <tr>
                <th>Référence</th>
                <th>Date</th>
                <th>Fournisseur</th>
                <th className="right">Montant</th>
                <th>État</th>
              </tr>
            </thead>
            <tbody>
              {purchases.map((row) => (
                <tr key={row.id}>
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
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        {purchases.length === 0 && <EmptyState text="Aucun approvisionnement enregistré." />}
      </div>
      <Modal open={formOpen} title="Nouvel approvisionnement" onClose={() => setFormOpen(false)} wide>
        <form onSubmit={(event) => void savePurchase(event)}>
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
            <Field label="Date" required>
              <input type="date" required value={date} onChange={(event) => setDate(event.target.value)} />
            </Field>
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
                onChange={(field, value) => changeLine(index, field, value)}
                onDelete={() => setLines((current) => current.filter((_, position) => position !== index))}
              />
            ))}
          </div>
          <div className="purchase-total">
            <span>Total de l'achat</span>
            <b>{formatMoney(purchaseTotal(lines))}</b>
          </div>
          <div className="modal-actions">
            <Button type="button" variant="ghost" onClick={() => setFormOpen(false)}>
              Annuler
            </Button>
            <Button type="submit" icon={Save} disabled={saving}>
              Enregistrer et convertir le stock
            </Button>
          </div>
        </form>
      </Modal>
    </>
  );
}
