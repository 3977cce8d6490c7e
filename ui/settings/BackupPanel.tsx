import { useEffect, useState } from "react";
import { Download, ShieldCheck, Upload } from "lucide-react";
import { onBackupProgress, type BackupProgress } from "../platform";
import { Button } from "../shell/controls/Button";
import { useWriteGuard } from "../shell/controls/useWriteGuard";
import type { Notify } from "../shell/notices";
import { createBackup } from "./createBackup";
import { restoreBackup } from "./restore";

export interface BackupPanelProps {
  notify: Notify;
  reload?: () => Promise<void>;
  onRestored: () => void;
  // The stock keeper and the seller are told what the file holds.
  explainContents: boolean;
  // Only the manager restores; the host refuses the others too.
  canRestore: boolean;
}

const advice = "Créez régulièrement une sauvegarde et conservez-la sur une clé USB ou un disque externe.";
const contents =
  " Les comptes et les paramètres de récupération hors ligne sont inclus sous forme de condensats sécurisés.";

// The host's reports while it writes or restores; none outside a run.
function useBackupProgress(running: boolean): BackupProgress | null {
  const [progress, setProgress] = useState<BackupProgress | null>(null);
  useEffect(() => {
    if (!running) return undefined;
    let removal: (() => void) | undefined;
    let gone = false;
    void onBackupProgress(setProgress)
      .then((remove) => {
        if (gone) remove();
        else removal = remove;
      })
      .catch(() => undefined);
    return () => {
      gone = true;
      removal?.();
      setProgress(null);
    };
  }, [running]);
  return progress;
}

export function BackupPanel({ notify, reload, onRestored, explainContents, canRestore }: BackupPanelProps) {
  const guard = useWriteGuard();
  const progress = useBackupProgress(guard.busy);
  const restore = () =>
    void guard.run(async () => {
      if (await restoreBackup({ notify, reload })) onRestored();
    });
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
      <Button type="button" icon={Download} busy={guard.busy} onClick={() => void guard.run(() => createBackup(notify))}>
        Créer une sauvegarde
      </Button>
      {canRestore && (
        <Button type="button" variant="secondary" icon={Upload} busy={guard.busy} onClick={restore}>
          Restaurer une sauvegarde
        </Button>
      )}
      {progress && progress.total > 0 && <progress max={progress.total} value={progress.done} />}
    </section>
  );
}
