import { memo, useCallback, useMemo, type MouseEvent, type Ref } from "react";
import { Pill } from "lucide-react";
import { ClickAgain } from "../shell/controls/ClickAgain";
import { EmptyState } from "../shell/controls/EmptyState";
import { SearchBox } from "../shell/controls/SearchBox";
import { useSeenClick } from "../shell/controls/useSeenClick";
import { VirtualGrid } from "../shell/controls/VirtualGrid";
import { formatMoney } from "../db/format";
import { readableStock, saleFormats, type SaleFormat } from "../db/units";
import { formatAvailable, tileSubtitle } from "./cart";
import { matchingRows } from "../shell/textSearch";
import { productIndex } from "./productSearch";
import { isSet, type ProductRow } from "./products";

export interface ProductPickerProps {
  products: readonly ProductRow[];
  searchText: string;
  onSearch: (text: string) => void;
  onPick: (product: ProductRow, format: SaleFormat) => void;
  searchRef: Ref<HTMLInputElement>;
}

interface TileProps {
  product: ProductRow;
  onPick: (product: ProductRow, format: SaleFormat, event: MouseEvent) => void;
  // The format whose click was just not taken, if it is one of this tile's.
  refusedFormat: string | null;
}

// Drawn again only when its product, the pick handler or its refused click changes.
const ProductTile = memo(function ProductTile({ product, onPick, refusedFormat }: TileProps) {
  return (
    <div className="product-tile">
      <div className="product-symbol">
        <Pill size={18} />
      </div>
      <b>{product.name}</b>
      <small>{tileSubtitle(product)}</small>
      <div className="tile-stock">
        Stock : <b>{readableStock(product)}</b>
      </div>
      <div className="quick-formats">
        {saleFormats(product).map((format) => (
          <button
            type="button"
            key={format.key}
            disabled={!formatAvailable(product, format)}
            // The focus stays in the search box: keys still arriving from
            // a scanner or a quick hand land there, not on the button.
            onMouseDown={(event) => event.preventDefault()}
            onClick={(event) => onPick(product, format, event)}
          >
            <span>+ {format.label}</span>
            <b>{formatMoney(format.price)}</b>
            {refusedFormat === format.key && <ClickAgain />}
          </button>
        ))}
      </div>
      {isSet(product.prescription_required) && <em>Ordonnance</em>}
    </div>
  );
});

interface FormatButton {
  productId: number;
  formatKey: string;
}

export function ProductPicker({ products, searchText, onSearch, onPick, searchRef }: ProductPickerProps) {
  const entries = useMemo(() => productIndex(products), [products]);
  // Texts folded once per load and only the tiles in view drawn: the tiles
  // follow each key in the same frame as the box.
  const tiles = useMemo(() => matchingRows(entries, searchText), [entries, searchText]);
  // A click adds only the medicine the person saw under the pointer: not the
  // tile that took its place as the search was emptied by the click before
  // (a double click) or was still being typed. A click not taken says so over
  // its button, and the box keeps what was typed.
  const { take, refused } = useSeenClick<FormatButton>(tiles);
  const pickSeen = useCallback(
    (product: ProductRow, format: SaleFormat, event: MouseEvent) => {
      if (take(event, { productId: product.id, formatKey: format.key })) onPick(product, format);
    },
    [take, onPick],
  );
  return (
    <div className="panel product-picker">
      <div className="panel-head">
        <div>
          <h2>Choisir les médicaments</h2>
          <p>Cliquez directement sur le format à vendre</p>
        </div>
      </div>
      <SearchBox
        value={searchText}
        onChange={onSearch}
        placeholder="Scanner ou saisir le nom, code, DCI…"
        inputRef={searchRef}
      />
      {tiles.length === 0 ? (
        <EmptyState text="Aucun produit disponible." />
      ) : (
        <VirtualGrid
          label="Médicaments à vendre"
          className="product-grid"
          items={tiles}
          itemKey={(product) => product.id}
          minItemWidth={160}
          estimateRowHeight={215}
          renderItem={(product) => (
            <ProductTile
              product={product}
              onPick={pickSeen}
              refusedFormat={refused?.productId === product.id ? refused.formatKey : null}
            />
          )}
        />
      )}
    </div>
  );
}
