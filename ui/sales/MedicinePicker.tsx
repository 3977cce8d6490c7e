import { useId, useLayoutEffect, useMemo, useState, type KeyboardEvent } from "react";
import { ClickAgain } from "../shell/controls/ClickAgain";
import { useFieldMessage } from "../shell/controls/useFieldMessage";
import { useSeenClick } from "../shell/controls/useSeenClick";
import { useWindowedRows } from "../shell/controls/useWindowedRows";
import { readableStock } from "../db/units";
import type { ProductRow } from "./products";
import { matchingRows } from "../shell/textSearch";
import type { ProductIndex } from "./productSearch";

export interface MedicinePickerProps {
  label: string;
  entries: ProductIndex;
  // The chosen medicine's id as text, empty when none is chosen.
  value: string;
  onChange: (productId: string) => void;
}

const optionHeight = 34;

function optionText(product: ProductRow): string {
  return `${product.name} — ${readableStock(product)}`;
}

// A required choice among the whole catalogue: the person types to narrow
// the list (name, code, barcode or generic name), moves with the arrow keys
// and takes a medicine with Enter or a click. Only the options in view are
// drawn.
export function MedicinePicker({ label, entries, value, onChange }: MedicinePickerProps) {
  const labelId = useId();
  const listId = useId();
  const chosen = useMemo(() => entries.rows.find((product) => String(product.id) === value), [entries, value]);
  const [typed, setTyped] = useState<string | null>(null);
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(0);
  const options = useMemo(() => (open ? matchingRows(entries, typed ?? "") : []), [open, entries, typed]);
  const windowed = useWindowedRows({ count: options.length, estimateRowHeight: optionHeight });
  // A click takes the medicine the person saw there, not one the list put
  // under the pointer as it followed the typing.
  const optionClicks = useSeenClick<number>(options);
  const field = useFieldMessage(value === "" ? `${label} : choisissez un médicament dans la liste` : "");

  // Keeps the active option in view as the arrows move it.
  useLayoutEffect(() => {
    const box = windowed.scrollRef.current;
    if (!box || !open) return;
    const top = active * optionHeight;
    if (top < box.scrollTop) box.scrollTop = top;
    else if (top + optionHeight > box.scrollTop + box.clientHeight) box.scrollTop = top + optionHeight - box.clientHeight;
  }, [active, open, windowed.scrollRef]);

  const choose = (product: ProductRow) => {
    onChange(String(product.id));
    setTyped(null);
    setOpen(false);
  };

  const close = () => {
    setTyped(null);
    setOpen(false);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      if (!open) {
        setOpen(true);
        setActive(0);
        return;
      }
      const step = event.key === "ArrowDown" ? 1 : -1;
      setActive((current) => Math.min(Math.max(current + step, 0), Math.max(options.length - 1, 0)));
    } else if (event.key === "Enter" && open) {
      // Enter takes the highlighted medicine; it does not submit the supply.
      event.preventDefault();
      const product = options[active];
      if (product) choose(product);
    } else if (event.key === "Escape" && open) {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };

  const shownText = typed ?? (chosen ? optionText(chosen) : "");
  const activeProduct = open ? options[active] : undefined;
  return (
    // Not a <label> around it all: a click on an option would reach the input
    // again and reopen the list.
    <div className="field">
      <span id={labelId}>
        {label}
        <b> *</b>
      </span>
      <div className="medicine-picker">
        <input
          {...field.inputProps}
          type="text"
          role="combobox"
          aria-labelledby={labelId}
          autoComplete="off"
          placeholder="Rechercher un médicament…"
          aria-expanded={open}
          aria-controls={listId}
          aria-autocomplete="list"
          aria-activedescendant={activeProduct ? `${listId}-${activeProduct.id}` : undefined}
          value={shownText}
          onChange={(event) => {
            setTyped(event.target.value);
            setOpen(true);
            setActive(0);
            field.typing();
          }}
          onFocus={(event) => event.target.select()}
          onClick={() => setOpen(true)}
          onKeyDown={onKeyDown}
          onBlur={() => {
            // An emptied field gives the choice up; any other text goes back
            // to the chosen medicine.
            if (typed === "") onChange("");
            close();
            field.left();
          }}
        />
        {open && (
          <div ref={windowed.scrollRef} id={listId} role="listbox" aria-label={label} className="medicine-options">
            <div style={{ paddingTop: windowed.before, paddingBottom: windowed.after }}>
              {windowed.rows.map((row) => {
                const product = options[row.index];
                return (
                  <div
                    key={product.id}
                    id={`${listId}-${product.id}`}
                    role="option"
                    aria-selected={row.index === active}
                    className={row.index === active ? "active" : undefined}
                    // The press must not take the focus from the input first.
                    onMouseDown={(event) => event.preventDefault()}
                    onClick={(event) => {
                      if (optionClicks.take(event, product.id)) choose(product);
                    }}
                  >
                    {optionText(product)}
                    {optionClicks.refused === product.id && <ClickAgain />}
                  </div>
                );
              })}
            </div>
            {options.length === 0 && <p>Aucun médicament trouvé.</p>}
          </div>
        )}
      </div>
      {field.note}
    </div>
  );
}
