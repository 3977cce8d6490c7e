import { useRef, type ChangeEvent } from "react";
import { Download, FileSpreadsheet, Printer, Upload } from "lucide-react";
import { Button } from "../shell/controls/Button";

export interface CatalogueButtonsProps {
  onExcelTemplate: () => void;
  onWordTemplate: () => void;
  onImport: (file: File) => void;
  onExportCsv: () => void;
  onPrintStock: () => void;
}

export function CatalogueButtons(props: CatalogueButtonsProps) {
  const picker = useRef<HTMLInputElement>(null);

  // The value is cleared at once, so choosing the same file again is a new choice.
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (file) props.onImport(file);
  };

  return (
    <>
      <Button variant="secondary" icon={Download} onClick={props.onExcelTemplate}>
        Modèle Excel
      </Button>
      <Button variant="secondary" icon={Download} onClick={props.onWordTemplate}>
        Modèle Word
      </Button>
      <Button variant="secondary" icon={Upload} onClick={() => picker.current?.click()}>
        Importer Excel / Word
      </Button>
      <input ref={picker} type="file" accept=".csv,.xlsx,.xls,.doc,.docx" hidden onChange={chosen} />
      <Button variant="secondary" icon={FileSpreadsheet} onClick={props.onExportCsv}>
        Exporter CSV
      </Button>
      <Button variant="secondary" icon={Printer} onClick={props.onPrintStock}>
        PDF stock
      </Button>
    </>
  );
}
