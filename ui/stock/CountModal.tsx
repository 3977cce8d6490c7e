import { Check } from "lucide-react";
import { formatNumber } from "../db/format";
import { readableStock } from "../db/units";
import { Button } from "../shell/controls/Button";
import { Modal } from "../shell/controls/Modal";
import { countDifference, type CountValues, type InventoryProduct } from "./inventoryRules";

export interface CountModalProps {
  open: boolean;
  products: readonly InventoryProduct[];
  values: CountValues;
  onChange: (id: number, text: string) => void;
  onClose: () => void;
  onValidate: () => void;
}

function differenceClass(difference: number): string | undefined {
  if (difference > 0) return "text-green";
  if (difference < 0) return "text-danger";
  return undefined;
}

function CountDifference({ difference }: { difference: number }) {
  const sign = difference > 0 ? "+" : "";
  return <strong className={differenceClass(difference)}>{`${sign}${formatNumber(difference)}`}</strong>;
}

// Every active medicine, whatever the search: a count covers the whole shop.
export function CountModal({ open, products, values, onChange, onClose, onValidate }: CountModalProps) {
  return (
    <Modal open={open} wide title="Inventaire physique du stock" onClose={onClose}>
      <p className="info-box">
        Saisissez le comptage dans la plus petite unité affichée. Exemple : 2 boîtes de 100 comprimés + 3 comprimés = 203.
      </p>
      <div className="count-list">
        <div className="count-row head">
          <b>Médicament</b>
          <b>Théorique</b>
          <b>Compté en détail</b>
          <b>Écart</b>
        </div>
        {products.map((product) => (
          <div className="count-row" key={product.id}>
            <div>
              <b>{product.name}</b>
              <small>{readableStock(product)}</small>
            </div>
            <span>{`${formatNumber(product.stock)} ${product.sale_unit ?? ""}`}</span>
            <input
              type="number"
              min={0}
              step={0.01}
              aria-label={`Compté ${product.name}`}
              value={values[product.id] ?? ""}
              onChange={(event) => onChange(product.id, event.target.value)}
            />
            <CountDifference difference={countDifference(product, values)} />
          </div>
        ))}
      </div>
      <div className="modal-actions">
        <Button variant="ghost" type="button" onClick={onClose}>
          Annuler
        </Button>
        <Button icon={Check} type="button" onClick={onValidate}>
          Valider et ajuster le stock
        </Button>
      </div>
    </Modal>
  );
}
