import { useState } from "react";
import { PageTitle } from "../shell/controls/PageTitle";
import type { PageProps } from "../shell/pageContract";
import { BackupPanel } from "./BackupPanel";
import { CategoriesPanel } from "./CategoriesPanel";
import { SettingsFormPanel } from "./SettingsFormPanel";

const noNotice = () => undefined;

export function SettingsPage({ settings = {}, notify = noNotice, reload, role = "manager" }: PageProps) {
  // A restore replaces the settings and the categories: the form and the list
  // start again from the reloaded data, so a later save cannot write back
  // what was there before.
  const [generation, setGeneration] = useState(0);
  const restored = () => setGeneration((count) => count + 1);

  if (role !== "manager") {
    return (
      <div>
        <PageTitle title="Configuration" subtitle="Sauvegarde et restauration de la base locale" />
        <div className="settings-backup-only">
          <BackupPanel notify={notify} reload={reload} onRestored={restored} explainContents canRestore={false} />
        </div>
      </div>
    );
  }
  return (
    <div>
      <PageTitle
        title="Configuration de la pharmacie"
        subtitle="Identité légale, autorisation d’ouverture, documents administratifs et impressions"
      />
      <div className="settings-grid" key={generation}>
        <SettingsFormPanel settings={settings} notify={notify} reload={reload} />
        <div className="settings-side">
          <CategoriesPanel notify={notify} />
          <BackupPanel notify={notify} reload={reload} onRestored={restored} explainContents={false} canRestore />
        </div>
      </div>
    </div>
  );
}
