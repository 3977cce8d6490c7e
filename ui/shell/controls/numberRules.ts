// How a number field's text is judged at leaving the field and at submit:
// strict reading first, then the field's own bounds and step.

import { readTypedNumber } from "../../db/numbers";
import { readTypedAmount, type TypedAmount } from "../../db/typedAmount";

export interface NumberRules {
  min?: number;
  max?: number;
  // The value must be a multiple of it (1: whole numbers, 0.01: cents).
  step?: number;
  allowNegative?: boolean;
  required?: boolean;
  // Money: read as the app prints it, "3.900" being 3 900 (a quantity's
  // "1.500" is refused, since it may be 1,5).
  amount?: boolean;
}

export type NumberFieldReading = { ok: true; value: number | null } | { ok: false; message: string };

// Bounds are written as the person may type them back: "5 000", "0,5".
const boundFormat = new Intl.NumberFormat("fr-FR", { maximumFractionDigits: 6 });

export function boundText(bound: number): string {
  return boundFormat.format(bound);
}

export const unreadableRule = "nombre illisible (ex. 5 000 ou 12,5)";

// What the field's text stands for, read as the field reads it, before its
// bounds and step are judged.
export function readFieldText(text: string, rules: NumberRules = {}): TypedAmount {
  const options = { allowNegative: rules.allowNegative };
  return rules.amount === true ? readTypedAmount(text, options) : readTypedNumber(text, options);
}

// `value` is null for an empty field: each form gives empty its own meaning.
export function readNumberField(label: string, text: string, rules: NumberRules = {}): NumberFieldReading {
  const read = readFieldText(text, rules);
  if (read.state === "unreadable") return refuse(label, unreadableRule);
  // An amount is read to the cent: a digit past it breaks the step.
  if (read.state === "beyondCents") return refuse(label, stepRule(Math.max(rules.step ?? centStep, centStep)));
  if (read.state === "empty") {
    return rules.required === true ? refuse(label, "valeur obligatoire") : { ok: true, value: null };
  }
  const { value } = read;
  if (rules.min !== undefined && value < rules.min) return refuse(label, `au moins ${boundText(rules.min)}`);
  if (rules.max !== undefined && value > rules.max) return refuse(label, `au plus ${boundText(rules.max)}`);
  if (rules.step !== undefined && !isMultiple(value, rules.step)) return refuse(label, stepRule(rules.step));
  return { ok: true, value };
}

function refuse(label: string, rule: string): NumberFieldReading {
  return { ok: false, message: `${label} : ${rule}` };
}

const centStep = 0.01;

// Binary fractions make 0.07 / 0.01 come out as 7.000000000000001.
function isMultiple(value: number, step: number): boolean {
  const ratio = value / step;
  return Math.abs(ratio - Math.round(ratio)) < 1e-6;
}

function stepRule(step: number): string {
  if (step === 1) return "nombre entier attendu";
  const decimals = Math.round(-Math.log10(step));
  // 10 ** -4 is 0.00009999999999999999, not the 0.0001 typed as a step.
  if (decimals > 0 && Number(`1e-${decimals}`) === step) {
    return decimals === 1 ? "au plus 1 décimale" : `au plus ${decimals} décimales`;
  }
  return `multiple de ${boundText(step)} attendu`;
}
