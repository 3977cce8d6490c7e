import type { FormEvent } from "react";
import { Globe, RefreshCw, Save } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { Field } from "../shell/controls/Field";
import { NumberField } from "../shell/controls/NumberField";
import { numberText } from "../shell/controls/fieldText";
import { lastCheckText, rateLabel, rateRules, type PresentationSettings, type StoredRateRow } from "./rates";

export interface RatesTabProps {
  rateRows: readonly StoredRateRow[];
  presentation: PresentationSettings;
  checking: boolean;
  savingRates: boolean;
  savingPresentation: boolean;
  onEditRate: (key: string, value: string) => void;
  onEditPresentation: (key: string, value: string) => void;
  onSaveRates: () => void;
  onCheck: () => void;
  onSavePresentation: () => void;
}

export function RatesTab(props: RatesTabProps) {
  const { rateRows, presentation, checking, onEditRate, onEditPresentation } = props;
  // A form, so that a rate that cannot be read keeps the save from running.
  const saveRates = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    props.onSaveRates();
  };
  const text = (key: string) => ({
    value: presentation[key] ?? "",
    onChange: (event: { target: { value: string } }) => onEditPresentation(key, event.target.value),
  });
  return (
    <div className="settings-grid">
      <form className="panel" onSubmit={saveRates}>
        <div className="panel-head">
          <div>
            <h2>Référentiel légal local</h2>
            <p>Modifiable et utilisable sans connexion</p>
          </div>
          <Button type="submit" icon={Save} busy={props.savingRates}>
            Enregistrer
          </Button>
        </div>
        <div className="rate-grid">
          {rateRows.map((row) => (
            <NumberField
              key={row.key}
              label={rateLabel(row.key)}
              {...rateRules(row.key)}
              value={numberText(row.value)}
              onChange={(value) => onEditRate(row.key, value)}
            />
          ))}
        </div>
        <div className="online-update">
          <Globe />
          <div>
            <b>Vérification officielle en ligne</b>
            <p>Seul ce bouton utilise Internet. En cas d’échec, aucune valeur locale n’est modifiée.</p>
            <small>{lastCheckText(presentation)}</small>
          </div>
          <Button type="button" icon={checking ? RefreshCw : Globe} disabled={checking} onClick={props.onCheck}>
            {checking ? "Vérification…" : "Vérifier et mettre à jour"}
          </Button>
        </div>
      </form>
      <div className="panel">
        <div className="panel-head">
          <div>
            <h2>Personnalisation PDF</h2>
            <p>En-tête, pied et zone de signature</p>
          </div>
        </div>
        <Field label="Titre du document">
          <input type="text" {...text("payslip_title")} />
        </Field>
        <Field label="Texte de pied">
          <textarea {...text("payslip_footer")} />
        </Field>
        <Field label="Libellé signature">
          <input type="text" {...text("payslip_signature")} />
        </Field>
        <Button type="button" icon={Save} busy={props.savingPresentation} onClick={props.onSavePresentation}>
          Enregistrer la présentation
        </Button>
      </div>
    </div>
  );
}
