import { useRef, useState, type ChangeEvent } from "react";
import { Download, FileSpreadsheet, Printer, Upload, X } from "lucide-react";
import { DocumentButton } from "../documents/DocumentButton";
import type { DocumentRequest } from "../documents/documentRegistry";
import { Button } from "../shell/controls/Button";
import type { Notify } from "../shell/notices";
import { useWriteGuard } from "../shell/controls/useWriteGuard";
import { useCancel } from "../shell/controls/useCancel";
import { importProgressText } from "./catalogueFiles";
import type { ImportStop, Progress } from "../db/inSteps";

export interface CatalogueButtonsProps {
  onExcelTemplate: () => void;
  onWordTemplate: () => void;
  // What it returns is awaited: the button stays busy until it settles.
  onImport: (file: File, progress: Progress, stop: ImportStop) => unknown;
  onExportCsv: () => void;
  stockDocument: () => DocumentRequest;
  notify: Notify;
}

export function CatalogueButtons(props: CatalogueButtonsProps) {
  const picker = useRef<HTMLInputElement>(null);
  const importing = useWriteGuard();
  const [count, setCount] = useState<string | null>(null);
  const reading = useCancel();

  // The value is cleared at once, so choosing the same file again is a new
  // choice. While the file is read and stored, the button counts its lines;
  // until the file starts being stored, a second button stops the import.
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (!file) return;
    void importing.run(async () => {
      setCount("Lecture…");
      try {
        await props.onImport(file, (done, total) => setCount(importProgressText(done, total)), reading.start());
      } finally {
        setCount(null);
      }
    });
  };

  return (
    <>
      <Button variant="secondary" icon={Download} onClick={props.onExcelTemplate}>
        Modèle Excel
      </Button>
      <Button variant="secondary" icon={Download} onClick={props.onWordTemplate}>
        Modèle Word
      </Button>
      <Button variant="secondary" icon={Upload} busy={importing.busy} onClick={() => picker.current?.click()}>
        {count ?? "Importer Excel / Word"}
      </Button>
      {importing.busy && reading.cancellable && (
        <Button variant="secondary" icon={X} onClick={reading.cancel}>
          Annuler l’import
        </Button>
      )}
      <input ref={picker} type="file" accept=".csv,.xlsx,.xls,.doc,.docx" hidden onChange={chosen} />
      <Button variant="secondary" icon={FileSpreadsheet} onClick={props.onExportCsv}>
        Exporter CSV
      </Button>
      <DocumentButton icon={Printer} request={props.stockDocument} notify={props.notify}>
        PDF stock
      </DocumentButton>
    </>
  );
}
