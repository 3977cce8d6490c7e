// The host's file and dialog services, its command gate and the JSON reader
// fail in English; the person reads a French sentence, with the original text
// kept in brackets after it for whoever has to look into the failure.

const jsonFailure = /^JSON Parse error|^Unexpected token|^Unexpected end of JSON input| in JSON at position |is not valid JSON/;

// The system's own error text, as the host copies it (in the C locale).
const systemCauses: [RegExp, string][] = [
  [/No such file or directory/, "Fichier introuvable"],
  [/Permission denied|Operation not permitted/, "Accès au fichier refusé par le système"],
  [/No space left on device/, "Disque plein : le fichier n’a pas pu être écrit"],
  [/Read-only file system/, "Support en lecture seule : le fichier n’a pas pu être écrit"],
  [/Is a directory/, "Ce chemin est un dossier, pas un fichier"],
];

const fileActions: Record<string, string> = {
  open: "Ouverture du fichier impossible",
  read: "Lecture du fichier impossible",
  write: "Écriture du fichier impossible",
};

// The French sentence for a failure's text, or null when it is not one of
// the host's English failures (texts already in French stay as they are).
function frenchSentence(text: string): string | null {
  if (jsonFailure.test(text)) return "Fichier illisible : ce n’est pas une sauvegarde JSON valide";
  if (text.startsWith("forbidden path: ")) {
    return "Chemin non autorisé : seuls les fichiers choisis dans la fenêtre de fichiers sont accessibles";
  }
  const fileFailure = /^failed to (open|read|write) file at path: /.exec(text);
  if (fileFailure !== null || text.startsWith("filesystem error: ")) {
    const cause = systemCauses.find(([pattern]) => pattern.test(text));
    if (cause !== undefined) return cause[1];
    return fileFailure === null ? "Opération sur le fichier impossible" : fileActions[fileFailure[1]];
  }
  if (text.startsWith("invalid args ")) return "Demande invalide transmise à l’application";
  if (/^Command \S+ not allowed by ACL$/.test(text)) return "Fonction non autorisée dans l’application";
  if (/^Command \S+ not found$/.test(text)) return "Fonction absente de cette version de l’application";
  return null;
}

export function frenchFailure(text: string): string {
  const sentence = frenchSentence(text);
  return sentence === null ? text : `${sentence} (${text})`;
}
