import { useRef, type ChangeEvent } from "react";
import { Download, ShieldCheck, Upload } from "lucide-react";
import { Button } from "../shell/controls/Button";
import type { Notify } from "../shell/notices";
import { createBackup } from "./createBackup";
import { restoreBackup } from "./restore";

export interface BackupPanelProps {
  notify: Notify;
  reload?: () => Promise<void>;
  onRestored: () => void;
  // The stock keeper and the seller are told what the file holds.
  explainContents: boolean;
}

const advice = "Créez régulièrement une sauvegarde et conservez-la sur une clé USB ou un disque externe.";
const contents =
  " Les comptes et les paramètres de récupération hors ligne sont inclus sous forme de condensats sécurisés.";

export function BackupPanel({ notify, reload, onRestored, explainContents }: BackupPanelProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared at once, so picking the same file again starts a new restore.
    event.target.value = "";
    void restoreBackup(file, { notify, reload }).then((restored) => {
      if (restored) onRestored();
    });
  };
  return (
    <section className="panel backup-panel">
      <div className="panel-head">
        <div>
          <h2>Sauvegarde &amp; restauration</h2>
          <p>Copie complète de la base locale</p>
        </div>
      </div>
      <div className="backup-icon">
        <ShieldCheck />
      </div>
      <p>{explainContents ? advice + contents : advice}</p>
      <Button type="button" icon={Download} onClick={() => void createBackup(notify)}>
        Créer une sauvegarde
      </Button>
      <input ref={chooser} type="file" accept=".json" hidden onChange={chosen} />
      <Button type="button" variant="secondary" icon={Upload} onClick={() => chooser.current?.click()}>
        Restaurer une sauvegarde
      </Button>
    </section>
  );
}
