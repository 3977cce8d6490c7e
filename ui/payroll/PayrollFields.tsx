import { Pen, Plus } from "lucide-react";
import { formatMoney } from "../db/format";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { fieldTypeLabel, kindSign } from "./register";

export interface PayrollFieldsProps {
  fields: readonly SqlRow[];
  onCreate: () => void;
  onEdit: (field: SqlRow) => void;
}

export function PayrollFields({ fields, onCreate, onEdit }: PayrollFieldsProps) {
  return (
    <div className="panel">
      <div className="panel-head">
        <div>
          <h2>Rubriques personnalisées</h2>
          <p>Avantages, primes, indemnités et retenues</p>
        </div>
        <Button type="button" icon={Plus} onClick={onCreate}>
          Créer une rubrique
        </Button>
      </div>
      <div className="field-cards">
        {fields.map((field) => (
          <div key={String(field.id)}>
            <div className={`field-kind ${field.field_type}`}>{kindSign(field.field_type)}</div>
            <div>
              <b>{field.label}</b>
              <small>
                {fieldTypeLabel(field.field_type)} · {formatMoney(field.default_amount)} par défaut
              </small>
              <small>
                {Number(field.taxable) !== 0 ? "Imposable IRSA" : "Non imposable"} ·{" "}
                {Number(field.social_base) !== 0 ? "Base sociale" : "Hors base sociale"}
              </small>
            </div>
            <div className="actions">
              <button type="button" onClick={() => onEdit(field)}>
                <Pen />
              </button>
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
