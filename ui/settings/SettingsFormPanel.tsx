import { useState, type FormEvent } from "react";
import { Save } from "lucide-react";
import { writeBatch } from "../db/access";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { TextField } from "../shell/controls/TextField";
import { usePageSave } from "../shell/controls/usePageSave";
import type { Notify } from "../shell/notices";
import type { Settings } from "../shell/pageContract";
import { reloadAfterWrite } from "./reloadAfterWrite";
import {
  legalOnReceiptValue,
  receiptShowLegalKey,
  receiptShowLegalLabel,
  settingsSections,
  settingsStatements,
  showsLegalOnReceipt,
  shownChoice,
  type SettingField,
  type SettingsForm,
} from "./settingsForm";

export interface SettingsFormPanelProps {
  settings: Settings;
  notify: Notify;
  reload?: () => Promise<void>;
}

export function SettingsFormPanel({ settings, notify, reload }: SettingsFormPanelProps) {
  // A copy taken at mount; afterwards only the inputs change it.
  const [form, setForm] = useState<SettingsForm>(() => ({ ...settings }));
  const set = (key: string, value: string) => setForm((current) => ({ ...current, [key]: value }));
  const writing = usePageSave(notify, async (message) => {
    notify(message);
    await reloadAfterWrite(reload, notify);
  });

  const save = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    return writing.store(async () => {
      await writeBatch(settingsStatements(form));
      return { kind: "stored", message: "Configuration enregistrée dans SQLite." };
    }, "Configuration impossible : ");
  };

  const control = ({ key, input }: SettingField, value: string, change: (next: string) => void) => {
    switch (input.kind) {
      case "textarea":
        return <textarea value={value} onChange={(event) => change(event.target.value)} />;
      case "choice":
        return (
          <select value={shownChoice(form[key], input.choices)} onChange={(event) => change(event.target.value)}>
            {input.choices.map((choice) => (
              <option key={choice.value} value={choice.value}>
                {choice.text}
              </option>
            ))}
          </select>
        );
      case "text":
        return (
          <input
            type="text"
            value={value}
            placeholder={input.placeholder}
            onChange={(event) => change(event.target.value)}
          />
        );
      default:
        return <input type={input.kind} value={value} onChange={(event) => change(event.target.value)} />;
    }
  };

  // A required text refuses spaces alone, and a date what is not one whole
  // date, with the message beside the field: the form is not saved meanwhile.
  const field = (setting: SettingField) => {
    const value = form[setting.key] ?? "";
    const change = (next: string) => set(setting.key, next);
    if (setting.input.kind === "date") {
      return <DateField key={setting.key} label={setting.label} value={value} onChange={change} />;
    }
    if (setting.input.kind === "text" && setting.input.required === true) {
      return (
        <TextField key={setting.key} label={setting.label} value={value} placeholder={setting.input.placeholder} onChange={change} />
      );
    }
    return (
      <Field key={setting.key} label={setting.label}>
        {control(setting, value, change)}
      </Field>
    );
  };

  return (
    <section className="panel">
      <div className="panel-head">
        <div>
          <h2>Informations de la pharmacie</h2>
          <p>Utilisées dans les reçus et documents PDF</p>
        </div>
      </div>
      <form onSubmit={(event) => void save(event)}>
        {settingsSections.map((section) => (
          <div key={section.title}>
            <h3 className="form-section-title">{section.title}</h3>
            <div className="form-grid cols2">{section.fields.map(field)}</div>
            {section.wide.map(field)}
          </div>
        ))}
        <label className="checkbox">
          <input
            type="checkbox"
            checked={showsLegalOnReceipt(form)}
            onChange={(event) => set(receiptShowLegalKey, legalOnReceiptValue(event.target.checked))}
          />
          <span>{receiptShowLegalLabel}</span>
        </label>
        <div className="modal-actions">
          <Button type="submit" icon={Save} busy={writing.busy}>
            Enregistrer les informations
          </Button>
        </div>
      </form>
    </section>
  );
}
