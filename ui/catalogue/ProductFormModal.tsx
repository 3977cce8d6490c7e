import type { FormEvent, InputHTMLAttributes } from "react";
import { Save } from "lucide-react";
import { formatMoney, formatNumber } from "../db/format";
import { Button } from "../shell/controls/Button";
import { DateField } from "../shell/controls/DateField";
import { Field } from "../shell/controls/Field";
import { Modal } from "../shell/controls/Modal";
import { bindFields } from "../shell/controls/fieldBinding";
import { inputText } from "../shell/controls/fieldText";
import { NumberField } from "../shell/controls/NumberField";
import { TextField } from "../shell/controls/TextField";
import {
  conversionCount,
  formPrices,
  numberFields,
  orWord,
  productLabels,
  type FormValue,
  type NumberKey,
  type ProductForm,
  type ProductFormKey,
} from "./productForm";
import type { NamedRow } from "./productRow";

export interface ProductFormModalProps {
  open: boolean;
  editing: boolean;
  busy: boolean;
  form: ProductForm;
  categories: readonly NamedRow[];
  suppliers: readonly NamedRow[];
  onChange: (changes: Partial<ProductForm>) => void;
  onSubmit: () => void;
  onClose: () => void;
}

// A number field's value: a stored number left alone stays a number, which
// the field keeps as it is.
function shown(value: FormValue): string | number {
  return typeof value === "number" ? value : inputText(value);
}

// A stored 0 shows as an empty optional price.
function shownOptionalPrice(value: FormValue): string | number {
  return value === 0 ? "" : shown(value);
}

type InputProps = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "form">;

export function ProductFormModal(props: ProductFormModalProps) {
  const { open, editing, busy, form, categories, suppliers, onChange, onSubmit, onClose } = props;
  const prices = formPrices(form);
  const labels = productLabels(form);

  const fields = bindFields(form, onChange);
  const input = (key: ProductFormKey, extra: InputProps = {}) => <input type="text" {...extra} {...fields.input(key)} />;
  type Display = (value: FormValue) => string | number;
  const number = (key: NumberKey, extra: { hint?: string; placeholder?: string } = {}, display: Display = shown) => (
    <NumberField
      label={labels[key]}
      {...numberFields[key].rules}
      required={numberFields[key].required}
      {...extra}
      {...fields.text(key)}
      value={display(form[key])}
    />
  );
  const required = (key: "code" | "name") => <TextField label={labels[key]} {...fields.text(key)} />;
  const optionalPrice = { placeholder: "Calcul automatique si vide" };

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    onSubmit();
  };

  return (
    <Modal open={open} wide title={editing ? "Modifier le médicament" : "Nouveau médicament"} onClose={onClose}>
      <form onSubmit={submit}>
        <div className="form-section">
          <h3>Identification</h3>
          <div className="form-grid cols3">
            {required("code")}
            {required("name")}
            <Field label="Nom générique / DCI">{input("generic_name")}</Field>
            <Field label="Catégorie">
              {input("category", { list: "catalogue-categories" })}
              <datalist id="catalogue-categories">
                {categories.map((category) => (
                  <option key={category.id} value={category.name} />
                ))}
              </datalist>
            </Field>
            <Field label="Forme">{input("form", { placeholder: "Comprimé, sirop…" })}</Field>
            <Field label="Dosage">{input("dosage", { placeholder: "500 mg" })}</Field>
          </div>
        </div>

        <div className="form-section conversion-section">
          <h3>Conditionnement et vente en détail</h3>
          <p>Exemple : 1 boîte contient 10 plaquettes et 1 plaquette contient 10 comprimés.</p>
          <div className="conversion-flow">
            <Field label="Conditionnement acheté" required>
              {input("purchase_unit", { required: true, placeholder: "Boîte, bouteille, carton…" })}
            </Field>
            <span>contient</span>
            {number("sub_per_purchase")}
            <Field label="Sous-conditionnement">
              {input("sub_unit", { placeholder: "Plaquette, litre… (facultatif)" })}
            </Field>
            <span>contenant chacun</span>
            {number("detail_per_sub")}
            <Field label="Unité vendue au détail" required>
              <input
                type="text"
                required
                placeholder="Comprimé, ml, gramme…"
                value={inputText(form.sale_unit)}
                onChange={(event) => onChange({ sale_unit: event.target.value, unit: event.target.value })}
              />
            </Field>
          </div>
          <div className="conversion-preview">
            <b>
              1 {orWord(form.purchase_unit, "conditionnement")} = {formatNumber(conversionCount(form))}{" "}
              {orWord(form.sale_unit, "unités de détail")}
            </b>
            <small>Le stock sera compté automatiquement dans cette plus petite unité.</small>
          </div>
        </div>

        <div className="form-section">
          <h3>Prix, stock et lot</h3>
          <div className="form-grid cols3">
            {number("purchase_price")}
            {number("sale_price")}
            {number("sale_price_sub", { ...optionalPrice, hint: `Si vide : ${formatMoney(prices.sub)}` }, shownOptionalPrice)}
            {number(
              "sale_price_purchase",
              { ...optionalPrice, hint: `Si vide : ${formatMoney(prices.purchase)}` },
              shownOptionalPrice,
            )}
            {number("stock")}
            {number("min_stock")}
            <Field label="Code-barres">{input("barcode")}</Field>
            <Field label="Fournisseur">
              <select {...fields.input("supplier_id")}>
                <option value="">Non défini</option>
                {suppliers.map((supplier) => (
                  <option key={supplier.id} value={String(supplier.id)}>
                    {supplier.name}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="Numéro de lot">{input("batch_number")}</Field>
            <DateField label="Date de péremption" {...fields.text("expiry_date")} />
          </div>
        </div>

        <label className="checkbox">
          <input type="checkbox" {...fields.tick("fractional_sale")} />
          <span>Autoriser les quantités décimales (ex. 0,5 litre)</span>
        </label>
        <label className="checkbox">
          <input type="checkbox" {...fields.tick("prescription_required")} />
          <span>Délivrance sur ordonnance recommandée</span>
        </label>

        <div className="modal-actions">
          <Button type="button" variant="ghost" onClick={onClose}>
            Annuler
          </Button>
          <Button type="submit" icon={Save} busy={busy}>
            Enregistrer
          </Button>
        </div>
      </form>
    </Modal>
  );
}
