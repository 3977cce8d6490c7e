// The medicines page: the active catalogue with its search, the medicine
// form, the removal, and the catalogue's file buttons.

import { useEffect, useState } from "react";
import { Plus } from "lucide-react";
import { printStockState } from "../documents/stockState";
import { Button } from "../shell/controls/Button";
import { ConfirmDialog } from "../shell/controls/ConfirmDialog";
import { PageTitle } from "../shell/controls/PageTitle";
import { SearchBox } from "../shell/controls/SearchBox";
import type { PageProps } from "../shell/pageContract";
import { CatalogueButtons } from "./CatalogueButtons";
import {
  downloadExcelTemplate,
  downloadWordTemplate,
  exportCatalogueCsv,
  importCatalogueFile,
} from "./catalogueFiles";
import {
  readActiveProducts,
  readCategories,
  readSuppliers,
  removeProduct,
  saveFailureText,
  saveProduct,
} from "./catalogueData";
import type { Progress } from "./inSteps";
import { blankProduct, formFromRow, type ProductForm } from "./productForm";
import { ProductFormModal } from "./ProductFormModal";
import { ProductTable } from "./ProductTable";
import { searchProducts } from "./productList";
import type { NamedRow, ProductRow } from "./productRow";

const silent = () => undefined;

export function ProductsPage({ settings, notify = silent, reload }: PageProps) {
  const [products, setProducts] = useState<ProductRow[]>([]);
  const [categories, setCategories] = useState<NamedRow[]>([]);
  const [suppliers, setSuppliers] = useState<NamedRow[]>([]);
  const [search, setSearch] = useState("");
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<ProductForm>({ ...blankProduct });
  const [editedId, setEditedId] = useState<number | null>(null);
  const [removing, setRemoving] = useState<ProductRow | null>(null);

  // A failed read leaves the lists as they were, without a message.
  const loadProducts = async () => {
    try {
      setProducts(await readActiveProducts());
      setCategories(await readCategories());
      setSuppliers(await readSuppliers());
    } catch {
      return;
    }
  };

  useEffect(() => {
    void loadProducts();
  }, []);

  const afterChange = async () => {
    await loadProducts();
    await reload?.();
  };

  const openProductForm = (row: ProductRow | null) => {
    setEditedId(row === null ? null : row.id);
    setForm(row === null ? { ...blankProduct } : formFromRow(row));
    setFormOpen(true);
  };

  const submitProduct = async () => {
    try {
      await saveProduct(form, editedId);
    } catch (error) {
      notify(saveFailureText(error), "error");
      return;
    }
    notify(editedId === null ? "Médicament ajouté au stock." : "Médicament modifié.");
    setFormOpen(false);
    await afterChange();
  };

  // A failed removal shows nothing: the confirmation stays open and the
  // medicine stays in the list.
  const confirmRemoval = async () => {
    if (removing === null) return;
    try {
      await removeProduct(removing.id);
    } catch {
      return;
    }
    setRemoving(null);
    notify("Médicament retiré du catalogue.");
    await afterChange();
  };

  const importFile = async (file: File, progress: Progress) => {
    if (await importCatalogueFile(file, notify, progress)) await afterChange();
  };

  const shown = searchProducts(products, search);

  return (
    <>
      <PageTitle
        title="Médicaments & stock"
        subtitle={`${products.length} références actives dans la base SQLite`}
        actions={
          <>
            <CatalogueButtons
              onExcelTemplate={() => void downloadExcelTemplate(notify)}
              onWordTemplate={() => void downloadWordTemplate(notify)}
              onImport={importFile}
              onExportCsv={() => void exportCatalogueCsv(products, notify)}
              onPrintStock={() => void printStockState(shown, settings).catch(silent)}
            />
            <Button icon={Plus} onClick={() => openProductForm(null)}>
              Nouveau médicament
            </Button>
          </>
        }
      />
      <div className="toolbar">
        <SearchBox value={search} onChange={setSearch} placeholder="Nom, générique, code, code-barres…" />
        <span className="toolbar-info">{shown.length} résultat(s)</span>
      </div>
      <ProductTable products={shown} onEdit={openProductForm} onRemove={setRemoving} />
      <ProductFormModal
        open={formOpen}
        editing={editedId !== null}
        form={form}
        categories={categories}
        suppliers={suppliers}
        onChange={(changes) => setForm((current) => ({ ...current, ...changes }))}
        onSubmit={() => void submitProduct()}
        onClose={() => setFormOpen(false)}
      />
      <ConfirmDialog
        open={removing !== null}
        title="Retirer ce médicament ?"
        message={`${removing?.name ?? ""} sera masqué du catalogue, sans effacer son historique.`}
        onConfirm={() => void confirmRemoval()}
        onClose={() => setRemoving(null)}
      />
    </>
  );
}
