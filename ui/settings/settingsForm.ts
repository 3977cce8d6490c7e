// The pharmacy's settings as the form shows them, and the batch that saves them.
import type { SqlStatement } from "../db/access";

export type SettingsForm = Record<string, string>;

export interface Choice {
  value: string;
  text: string;
}

export type SettingInput =
  | { kind: "text"; placeholder?: string; required?: boolean }
  | { kind: "email" }
  | { kind: "date" }
  | { kind: "textarea" }
  | { kind: "choice"; choices: readonly Choice[] };

export interface SettingField {
  key: string;
  label: string;
  input: SettingInput;
}

export interface SettingsSection {
  title: string;
  // In the section's two columns.
  fields: readonly SettingField[];
  // Across the full width, after the columns.
  wide: readonly SettingField[];
}

const text: SettingInput = { kind: "text" };
const date: SettingInput = { kind: "date" };

export const settingsSections: readonly SettingsSection[] = [
  {
    title: "Identité commerciale et juridique",
    fields: [
      { key: "pharmacy_name", label: "Nom de la pharmacie", input: { kind: "text", required: true } },
      { key: "legal_name", label: "Raison sociale", input: text },
      { key: "trade_name", label: "Nom commercial / enseigne", input: text },
      { key: "legal_form", label: "Forme juridique", input: { kind: "text", placeholder: "Entreprise individuelle, SARL…" } },
      { key: "pharmacist", label: "Pharmacien responsable", input: text },
      { key: "phone", label: "Téléphone", input: text },
      { key: "email", label: "Email", input: { kind: "email" } },
      { key: "nif", label: "NIF", input: text },
      { key: "nif_date", label: "Date du NIF", input: date },
      { key: "stat", label: "STAT", input: text },
      { key: "stat_date", label: "Date du STAT", input: date },
      { key: "trade_register", label: "Registre du commerce", input: text },
      { key: "trade_register_date", label: "Date du registre du commerce", input: date },
    ],
    wide: [{ key: "address", label: "Adresse complète", input: { kind: "textarea" } }],
  },
  {
    title: "Autorisation et exercice pharmaceutique",
    fields: [
      { key: "opening_decision_number", label: "N° décision d’ouverture", input: text },
      { key: "opening_decision_date", label: "Date de décision d’ouverture", input: date },
      { key: "opening_decision_authority", label: "Autorité ayant délivré la décision", input: text },
      { key: "pharmacy_license", label: "N° autorisation / licence", input: text },
      { key: "order_registration", label: "Inscription à l’Ordre", input: text },
      { key: "titular_pharmacist", label: "Pharmacien titulaire", input: text },
      { key: "opening_hours", label: "Horaires habituels", input: { kind: "text", placeholder: "Lun–Sam : 08h–19h" } },
    ],
    wide: [{ key: "receipt_footer", label: "Message en bas des reçus", input: text }],
  },
  {
    title: "Impression des ventes",
    fields: [
      {
        key: "thermal_paper_width",
        label: "Largeur imprimante thermique",
        input: {
          kind: "choice",
          choices: [
            { value: "80", text: "80 mm" },
            { value: "58", text: "58 mm" },
          ],
        },
      },
      {
        key: "invoice_pdf_mode",
        label: "PDF par défaut après vente",
        input: {
          kind: "choice",
          choices: [
            { value: "A4", text: "Facture A4" },
            { value: "Thermique58", text: "Petit ticket thermique 58 mm" },
            { value: "Thermique80", text: "Ticket thermique 80 mm" },
          ],
        },
      },
    ],
    wide: [],
  },
];

export const receiptShowLegalKey = "receipt_show_legal";
export const receiptShowLegalLabel = "Afficher NIF et STAT sur les tickets thermiques";

// A stored value outside the choices shows as the first one, and stays as it
// is until the user picks.
export function shownChoice(value: string | undefined, choices: readonly Choice[]): string {
  return choices.some((choice) => choice.value === value) ? String(value) : choices[0].value;
}

// Ticked for a value that reads as the number 1, and for a missing key.
export function showsLegalOnReceipt(form: SettingsForm): boolean {
  const value = form[receiptShowLegalKey];
  return value === undefined || Number(value) === 1;
}

export function legalOnReceiptValue(ticked: boolean): string {
  return ticked ? "1" : "0";
}

const requiredKeys: ReadonlySet<string> = new Set(
  settingsSections
    .flatMap((section) => [...section.fields, ...section.wide])
    .filter(({ input }) => input.kind === "text" && input.required === true)
    .map(({ key }) => key),
);

// Every member of the form, shown or not, in the form's order: all keys or
// none. A required text (the pharmacy's name) is stored trimmed.
export function settingsStatements(form: SettingsForm): SqlStatement[] {
  return Object.entries(form).map(([key, value]) => {
    const text = String(value ?? "");
    return {
      sql: "INSERT INTO settings(key,value) VALUES ($1,$2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
      params: [key, requiredKeys.has(key) ? text.trim() : text],
    };
  });
}
