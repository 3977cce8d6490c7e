import { Pill } from "lucide-react";
import { EmptyState } from "../shell/controls/EmptyState";
import { SearchBox } from "../shell/controls/SearchBox";
import { formatMoney } from "../db/format";
import { readableStock, saleFormats, type SaleFormat } from "../db/units";
import { formatAvailable, pickerTiles, tileSubtitle } from "./cart";
import { isSet, type ProductRow } from "./products";

export interface ProductPickerProps {
  products: readonly ProductRow[];
  searchText: string;
  onSearch: (text: string) => void;
  onPick: (product: ProductRow, format: SaleFormat) => void;
}

export function ProductPicker({ products, searchText, onSearch, onPick }: ProductPickerProps) {
  const tiles = pickerTiles(products, searchText);
  return (
    <div className="panel product-picker">
      <div className="panel-head">
        <div>
          <h2>Choisir les médicaments</h2>
          <p>Cliquez directement sur le format à vendre</p>
        </div>
      </div>
      <SearchBox value={searchText} onChange={onSearch} placeholder="Scanner ou saisir le nom, code, DCI…" />
      {tiles.length === 0 ? (
        <EmptyState text="Aucun produit disponible." />
      ) : (
        <div className="product-grid">
          {tiles.map((product) => (
            <div className="product-tile" key={product.id}>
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
                    onClick={() => onPick(product, format)}
                  >
                    <span>+ {format.label}</span>
                    <b>{formatMoney(format.price)}</b>
                  </button>
                ))}
              </div>
              {isSet(product.prescription_required) && <em>Ordonnance</em>}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
