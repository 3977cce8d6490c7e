// The medicines page: the active catalogue with its search, the medicine
// form, the removal, and the catalogue's file buttons.

import { useCallback, useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { Button } from "../shell/controls/Button";
import { ConfirmDialog } from "../shell/controls/ConfirmDialog";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { SearchBox } from "../shell/controls/SearchBox";
import { useLoad } from "../shell/controls/useLoad";
import { usePageSave } from "../shell/controls/usePageSave";
import type { PageProps } from "../shell/pageContract";
import { matchingRows } from "../shell/textSearch";
import { CatalogueButtons } from "./CatalogueButtons";
import {
  downloadExcelTemplate,
  downloadWordTemplate,
  exportCatalogueCsv,
  importCatalogueFile,
} from "./catalogueFiles";
import {
  readCatalogue,
  removeProduct,
  saveFailureText,
  saveProduct,
} from "./catalogueData";
import type { ImportStop, Progress } from "../db/inSteps";
import { blankProduct, formFromRow, readProduct, type ProductForm } from "./productForm";
import { ProductFormModal } from "./ProductFormModal";
import { ProductTable } from "./ProductTable";
import { catalogueIndex } from "./productList";
import type { NamedRow, ProductRow } from "./productRow";

const silent = () => undefined;
const none: never[] = [];

export function ProductsPage({ settings, notify = silent, reload }: PageProps) {
  // Before the first read the lists are empty; a failed read shows why.
  const catalogue = useLoad(readCatalogue, []);
  const products: ProductRow[] = catalogue.data?.products ?? none;
  const categories: NamedRow[] = catalogue.data?.categories ?? none;
  const suppliers: NamedRow[] = catalogue.data?.suppliers ?? none;
  const [search, setSearch] = useState("");
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<ProductForm>({ ...blankProduct });
  const [editedId, setEditedId] = useState<number | null>(null);
  const [removing, setRemoving] = useState<ProductRow | null>(null);
  const afterChange = () => {
    void catalogue.reload();
    void reload?.();
  };
  const writes = usePageSave(notify, (message) => {
    notify(message);
    afterChange();
  });

  const openProductForm = useCallback((row: ProductRow | null) => {
    setEditedId(row === null ? null : row.id);
    setForm(row === null ? { ...blankProduct } : formFromRow(row));
    setFormOpen(true);
  }, []);

  // The fields have already refused what they cannot take; what still blocks
  // the save here is told, and nothing is written.
  const submitProduct = () =>
    writes.store(
      async () => {
        const read = readProduct(form);
        if (!read.ok) return { kind: "refused", message: Object.values(read.problems).join(" ; ") };
        await saveProduct(read.values, editedId);
        return { kind: "stored", message: editedId === null ? "Médicament ajouté au stock." : "Médicament modifié." };
      },
      saveFailureText,
      () => setFormOpen(false),
    );

  // A failed removal shows nothing: the confirmation stays open and the
  // medicine stays in the list.
  const confirmRemoval = () =>
    writes.run(async () => {
      if (removing === null) return;
      try {
        await removeProduct(removing.id);
      } catch {
        return;
      }
      setRemoving(null);
      notify("Médicament retiré du catalogue.");
      afterChange();
    });

  const importFile = (file: File, progress: Progress, stop: ImportStop) =>
    writes.run(async () => {
      if (await importCatalogueFile(file, notify, progress, stop)) afterChange();
    });

  // The search reads texts folded once per load, and only the rows in view
  // are drawn: the list follows each key in the same frame as the key.
  const index = useMemo(() => catalogueIndex(products), [products]);
  const shown = useMemo(() => matchingRows(index, search), [index, search]);
  const loadedAt = useMemo(() => new Date(), [products]);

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
              stockDocument={() => ({ name: "stockState", args: [shown, settings] })}
              notify={notify}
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
      {catalogue.error === null ? (
        <ProductTable products={shown} now={loadedAt} onEdit={openProductForm} onRemove={setRemoving} />
      ) : (
        <ReadError reason={catalogue.error} onRetry={catalogue.reload} />
      )}
      <ProductFormModal
        open={formOpen}
        editing={editedId !== null}
        busy={writes.busy}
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
        busy={writes.busy}
      />
    </>
  );
}
