import { useCallback, useDeferredValue, useMemo, useRef, useState, type ChangeEvent, type FormEvent } from "react";
import { ClipboardCheck, Download, PackageCheck, Printer, Upload, X } from "lucide-react";
import { DocumentButton } from "../documents/DocumentButton";
import { errorText } from "../db/errors";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { SearchBox } from "../shell/controls/SearchBox";
import { useLoad } from "../shell/controls/useLoad";
import type { PageProps } from "../shell/pageContract";
import { CorrectionModal } from "./CorrectionModal";
import { CountModal } from "./CountModal";
import {
  importMessage,
  importStockSheet,
  loadInventory,
  saveCorrection,
  saveCount,
  saveStockTemplate,
  type InventoryLists,
} from "./inventoryData";
import {
  initialCountValues,
  listedProducts,
  startCorrection,
  type CorrectionDraft,
  type CountValues,
  type InventoryProduct,
} from "./inventoryRules";
import { CorrectionsPanel, CountHistory, StockTable } from "./InventoryTables";
import { usePageSave } from "../shell/controls/usePageSave";
import { useCancel } from "../shell/controls/useCancel";
import { cancelledText } from "../db/inSteps";

type InventoryTab = "automatic" | "manual";

const noLists: InventoryLists = { products: [], counts: [] };

export function InventoryPage({ settings, notify = () => undefined, reload }: PageProps) {
  // Before the first read the lists are empty; a failed read shows why.
  const inventory = useLoad(loadInventory, []);
  const lists: InventoryLists = inventory.data ?? noLists;
  const [search, setSearch] = useState("");
  const [tab, setTab] = useState<InventoryTab>("automatic");
  const [counting, setCounting] = useState(false);
  const [countValues, setCountValues] = useState<CountValues>({});
  const [correction, setCorrection] = useState<CorrectionDraft | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const [importing, setImporting] = useState(false);
  const reading = useCancel();

  const afterWrite = (message: string) => {
    notify(message);
    inventory.reload();
    void reload?.();
  };
  const writes = usePageSave(notify, afterWrite);

  // The tables follow the search a frame later, so typing never waits.
  const deferredSearch = useDeferredValue(search);
  const listed = useMemo(() => listedProducts(lists.products, deferredSearch), [lists.products, deferredSearch]);

  const startCount = () => {
    setCountValues(initialCountValues(lists.products));
    setCounting(true);
  };

  const adjust = useCallback((product: InventoryProduct) => setCorrection(startCorrection(product)), []);
  const typeCount = useCallback((id: number, text: string) => setCountValues((values) => ({ ...values, [id]: text })), []);

  const validateCount = () => writes.store(() => saveCount(lists.products, countValues), "Erreur : ", () => setCounting(false));

  const adjustStock = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!correction) return;
    void writes.store(() => saveCorrection(correction), "Ajustement impossible : ", () => setCorrection(null));
  };

  const importStockFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared at once, so that the same file chosen again imports again.
    event.target.value = "";
    if (!file) return;
    await writes.run(async () => {
      // The button stays busy while a large sheet is read and stored.
      setImporting(true);
      const stop = reading.start();
      try {
        const counts = await importStockSheet(file, stop);
        afterWrite(importMessage(counts));
      } catch (error) {
        if (stop.signal.aborted) notify(cancelledText);
        else notify(`Import impossible : ${errorText(error)}`, "error");
      } finally {
        setImporting(false);
      }
    });
  };

  const downloadStockTemplate = () => void saveStockTemplate(notify);

  return (
    <>
      <PageTitle
        title="Inventaire & lots"
        subtitle="Contrôle physique en unités de détail, avec affichage automatique par conditionnement"
        actions={
          <>
            <input ref={fileInput} type="file" hidden accept=".csv,.xlsx,.xls" onChange={importStockFile} />
            <Button variant="secondary" icon={Download} type="button" onClick={downloadStockTemplate}>
              Modèle Excel
            </Button>
            <Button variant="secondary" icon={Upload} type="button" busy={importing} onClick={() => fileInput.current?.click()}>
              Importer CSV / Excel
            </Button>
            {importing && reading.cancellable && (
              <Button variant="secondary" icon={X} type="button" onClick={reading.cancel}>
                Annuler l’import
              </Button>
            )}
            {inventory.error === null && tab === "manual" && (
              <Button icon={ClipboardCheck} type="button" onClick={startCount}>
                Nouvel inventaire manuel
              </Button>
            )}
          </>
        }
      />
      <div className="tabs">
        <button type="button" className={tab === "automatic" ? "active" : ""} onClick={() => setTab("automatic")}>
          <PackageCheck /> Inventaire automatique
        </button>
        <button type="button" className={tab === "manual" ? "active" : ""} onClick={() => setTab("manual")}>
          <ClipboardCheck /> Inventaire manuel
        </button>
      </div>
      {inventory.error !== null && <ReadError reason={inventory.error} onRetry={inventory.reload} />}
      {inventory.error === null && tab === "automatic" && (
        <>
          <div className="toolbar">
            <SearchBox value={search} onChange={setSearch} placeholder="Nom, code, lot, catégorie…" />
            <DocumentButton
              icon={Printer}
              request={() => ({ name: "stockState", args: [listed, settings, "INVENTAIRE DES MÉDICAMENTS"] })}
              notify={notify}
            >
              Générer PDF
            </DocumentButton>
          </div>
          <StockTable products={listed} />
        </>
      )}
      {inventory.error === null && tab === "manual" && (
        <>
          <section className="panel inventory-manual-intro">
            <div className="panel-head">
              <div>
                <h2>Comptage physique manuel</h2>
                <p>Comparez le stock compté au stock automatique, puis validez les écarts.</p>
              </div>
              <Button icon={ClipboardCheck} type="button" onClick={startCount}>
                Commencer le comptage
              </Button>
            </div>
          </section>
          <CorrectionsPanel products={listed} onAdjust={adjust} />
          <CountHistory counts={lists.counts} />
        </>
      )}
      <CountModal
        open={counting}
        busy={writes.busy}
        products={lists.products}
        values={countValues}
        onChange={typeCount}
        onClose={() => setCounting(false)}
        onValidate={() => void validateCount()}
      />
      <CorrectionModal
        draft={correction}
        busy={writes.busy}
        onChange={setCorrection}
        onClose={() => setCorrection(null)}
        onSubmit={adjustStock}
      />
    </>
  );
}
