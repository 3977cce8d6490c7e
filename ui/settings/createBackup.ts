// The "Créer une sauvegarde" action, told through the page's notices.
import { errorText } from "../db/errors";
import { isInApp } from "../platform";
import { exportBackup } from "./backup";

export async function createBackup(notify: (message: string, type?: string) => void): Promise<void> {
  if (!isInApp()) {
    notify("La sauvegarde JSON est disponible dans l’application installée.", "error");
    return;
  }
  try {
    const path = await exportBackup({ closeRequest: false });
    if (path === null) notify("Sauvegarde annulée : aucun emplacement choisi.", "error");
    else notify("Sauvegarde complète créée.");
  } catch (error) {
    notify(`Sauvegarde impossible : ${errorText(error)}`, "error");
  }
}
