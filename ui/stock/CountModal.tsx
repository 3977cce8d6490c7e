import { memo, type FormEvent } from "react";
import { Check } from "lucide-react";
import { formatNumber } from "../db/format";
import { readableStock } from "../db/units";
import { Button } from "../shell/controls/Button";
import { Modal } from "../shell/controls/Modal";
import { NumberField } from "../shell/controls/NumberField";
import { useWindowedRows } from "../shell/controls/useWindowedRows";
import { countDifference, countRules, type CountValues, type InventoryProduct } from "./inventoryRules";

export interface CountModalProps {
  open: boolean;
  busy: boolean;
  products: readonly InventoryProduct[];
  values: CountValues;
  // Kept the same between renders, so that typing redraws one row only.
  onChange: (id: number, text: string) => void;
  onClose: () => void;
  onValidate: () => void;
}

function differenceClass(difference: number): string | undefined {
  if (difference > 0) return "text-green";
  if (difference < 0) return "text-danger";
  return undefined;
}

// No figure while the field cannot be read: its message says why.
function CountDifference({ difference }: { difference: number | null }) {
  if (difference === null) return <strong />;
  const sign = difference > 0 ? "+" : "";
  return <strong className={differenceClass(difference)}>{`${sign}${formatNumber(difference)}`}</strong>;
}

interface CountRowProps {
  product: InventoryProduct;
  text: string | undefined;
  index: number;
  measure: (element: Element | null) => void;
  onChange: (id: number, text: string) => void;
}

const CountRow = memo(function CountRow({ product, text, index, measure, onChange }: CountRowProps) {
  return (
    <div className="count-row" ref={measure} data-index={index}>
      <div>
        <b>{product.name}</b>
        <small>{readableStock(product)}</small>
      </div>
      <span>{`${formatNumber(product.stock)} ${product.sale_unit ?? ""}`}</span>
      <NumberField
        label={product.name}
        {...countRules}
        value={text ?? ""}
        onChange={(typed) => onChange(product.id, typed)}
      />
      <CountDifference difference={countDifference(product, text)} />
    </div>
  );
});

// Every active medicine, whatever the search: a count covers the whole shop.
// Only the rows in view are drawn; what is typed lives in `values`.
export function CountModal({ open, busy, products, values, onChange, onClose, onValidate }: CountModalProps) {
  return (
    <Modal open={open} wide title="Inventaire physique du stock" onClose={onClose}>
      <CountForm busy={busy} products={products} values={values} onChange={onChange} onClose={onClose} onValidate={onValidate} />
    </Modal>
  );
}

function CountForm({ busy, products, values, onChange, onClose, onValidate }: Omit<CountModalProps, "open">) {
  const windowed = useWindowedRows({
    count: products.length,
    estimateRowHeight: 48,
    rowKey: (index) => products[index].id,
  });
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    onValidate();
  };
  return (
    <form onSubmit={submit}>
      <p className="info-box">
        Saisissez le comptage dans la plus petite unité affichée. Exemple : 2 boîtes de 100 comprimés + 3 comprimés = 203.
      </p>
      <div className="count-list" ref={windowed.scrollRef} role="region" aria-label="Comptage" tabIndex={0}>
        <div className="count-row head">
          <b>Médicament</b>
          <b>Théorique</b>
          <b>Compté en détail</b>
          <b>Écart</b>
        </div>
        {windowed.before > 0 && <div aria-hidden="true" style={{ height: windowed.before }} />}
        {windowed.rows.map((item) => {
          const product = products[item.index];
          return (
            <CountRow
              key={item.key}
              product={product}
              text={values[product.id]}
              index={item.index}
              measure={windowed.measure}
              onChange={onChange}
            />
          );
        })}
        {windowed.after > 0 && <div aria-hidden="true" style={{ height: windowed.after }} />}
      </div>
      <div className="modal-actions">
        <Button variant="ghost" type="button" onClick={onClose}>
          Annuler
        </Button>
        <Button icon={Check} type="submit" busy={busy}>
          Valider et ajuster le stock
        </Button>
      </div>
    </form>
  );
}
