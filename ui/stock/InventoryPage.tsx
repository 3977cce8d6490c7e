import { useEffect, useRef, useState, type ChangeEvent, type FormEvent } from "react";
import { ClipboardCheck, Download, PackageCheck, Printer, Upload } from "lucide-react";
import { printStockState } from "../documents/stockState";
import { errorText } from "../db/errors";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
import { SearchBox } from "../shell/controls/SearchBox";
import type { PageProps } from "../shell/pageContract";
import { CorrectionModal } from "./CorrectionModal";
import { CountModal } from "./CountModal";
import {
  correctionRefusal,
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
} from "./inventoryRules";
import { CorrectionsPanel, CountHistory, StockTable } from "./InventoryTables";

type InventoryTab = "automatic" | "manual";

const noLists: InventoryLists = { products: [], counts: [] };

export function InventoryPage({ settings, notify = () => undefined, reload }: PageProps) {
  const [lists, setLists] = useState<InventoryLists>(noLists);
  const [search, setSearch] = useState("");
  const [tab, setTab] = useState<InventoryTab>("automatic");
  const [counting, setCounting] = useState(false);
  const [countValues, setCountValues] = useState<CountValues>({});
  const [correction, setCorrection] = useState<CorrectionDraft | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  // A failed read leaves the lists as they were; the page reports none.
  const refresh = () =>
    loadInventory().then(
      (loaded) => setLists(loaded),
      () => undefined,
    );

  useEffect(() => {
    void refresh();
  }, []);

  const afterWrite = async (message: string) => {
    notify(message);
    await refresh();
    void reload?.();
  };

  const listed = listedProducts(lists.products, search);

  const startCount = () => {
    setCountValues(initialCountValues(lists.products));
    setCounting(true);
  };

  const validateCount = async () => {
    try {
      const reference = await saveCount(lists.products, countValues);
      setCounting(false);
      await afterWrite(`Inventaire ${reference} validé et stock ajusté.`);
    } catch (error) {
      notify(`Erreur : ${errorText(error)}`, "error");
    }
  };

  const adjustStock = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!correction) return;
    try {
      if (!(await saveCorrection(correction))) {
        notify(correctionRefusal, "error");
        return;
      }
      setCorrection(null);
      await afterWrite("Stock ajusté et mouvement enregistré.");
    } catch (error) {
      notify(`Ajustement impossible : ${errorText(error)}`, "error");
    }
  };

  const importStockFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared at once, so that the same file chosen again imports again.
    event.target.value = "";
    if (!file) return;
    try {
      const counts = await importStockSheet(new Uint8Array(await file.arrayBuffer()));
      await afterWrite(importMessage(counts));
    } catch (error) {
      notify(`Import impossible : ${errorText(error)}`, "error");
    }
  };

  // A failed dialog or write is not reported; a cancel still confirms.
  const downloadStockTemplate = () =>
    saveStockTemplate().then(
      () => notify("Modèle Excel avec conditionnements créé."),
      () => undefined,
    );

  const printList = () => {
    void printStockState(listed, settings, "INVENTAIRE DES MÉDICAMENTS").catch(() => undefined);
  };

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
            <Button variant="secondary" icon={Upload} type="button" onClick={() => fileInput.current?.click()}>
              Importer CSV / Excel
            </Button>
            {tab === "manual" && (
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
      {tab === "automatic" && (
        <>
          <div className="toolbar">
            <SearchBox value={search} onChange={setSearch} placeholder="Nom, code, lot, catégorie…" />
            <Button variant="secondary" icon={Printer} type="button" onClick={printList}>
              Générer PDF
            </Button>
          </div>
          <StockTable products={listed} />
        </>
      )}
      {tab === "manual" && (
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
          <CorrectionsPanel products={listed} onAdjust={(product) => setCorrection(startCorrection(product))} />
          <CountHistory counts={lists.counts} />
        </>
      )}
      <CountModal
        open={counting}
        products={lists.products}
        values={countValues}
        onChange={(id, text) => setCountValues((values) => ({ ...values, [id]: text }))}
        onClose={() => setCounting(false)}
        onValidate={() => void validateCount()}
      />
      <CorrectionModal
        draft={correction}
        onChange={setCorrection}
        onClose={() => setCorrection(null)}
        onSubmit={(event) => void adjustStock(event)}
      />
    </>
  );
}
