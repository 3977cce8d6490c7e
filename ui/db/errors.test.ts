import { describe, expect, it } from "vitest";
import { errorText } from "./errors";

describe("errorText", () => {
  it.each([
    [new Error("Aucune ligne valide à importer."), "Aucune ligne valide à importer."],
    ["Error: database is locked", "database is locked"],
    ["ERROR:  x", "x"],
    ["error returned from database: UNIQUE constraint failed", "error returned from database: UNIQUE constraint failed"],
    ["Error: Error: x", "Error: x"],
    [{ message: "" }, "[object Object]"],
    [undefined, ""],
    [null, ""],
    ["", ""],
    [0, ""],
    [false, ""],
    [42, "42"],
  ])("%j gives %j", (err, expected) => {
    expect(errorText(err)).toBe(expected);
  });
});

describe("errorText puts the host's English failures into French, keeping them after", () => {
  it("the JSON reader's own failure", () => {
    const failure = (() => {
      try {
        return JSON.parse("{ pas du json");
      } catch (err) {
        return err;
      }
    })();
    expect(failure).toBeInstanceOf(SyntaxError);
    expect(errorText(failure)).toBe(`Fichier illisible : ce n’est pas une sauvegarde JSON valide (${String(failure.message)})`);
  });

  it.each([
    [
      "JSON Parse error: Unexpected identifier \"pas\"",
      "Fichier illisible : ce n’est pas une sauvegarde JSON valide (JSON Parse error: Unexpected identifier \"pas\")",
    ],
    [
      new SyntaxError("Unexpected token 'a', \"abc\" is not valid JSON"),
      "Fichier illisible : ce n’est pas une sauvegarde JSON valide (Unexpected token 'a', \"abc\" is not valid JSON)",
    ],
    [
      "Unexpected end of JSON input",
      "Fichier illisible : ce n’est pas une sauvegarde JSON valide (Unexpected end of JSON input)",
    ],
    [
      "forbidden path: /etc/passwd",
      "Chemin non autorisé : seuls les fichiers choisis dans la fenêtre de fichiers sont accessibles (forbidden path: /etc/passwd)",
    ],
    [
      "failed to open file at path: /media/cle/sauvegarde.json with error: No such file or directory",
      "Fichier introuvable (failed to open file at path: /media/cle/sauvegarde.json with error: No such file or directory)",
    ],
    [
      "failed to open file at path: /root/x.csv with error: Permission denied",
      "Accès au fichier refusé par le système (failed to open file at path: /root/x.csv with error: Permission denied)",
    ],
    [
      "Error: failed to write file at path: /media/cle/a.pdf with error: No space left on device",
      "Disque plein : le fichier n’a pas pu être écrit (failed to write file at path: /media/cle/a.pdf with error: No space left on device)",
    ],
    [
      "failed to write file at path: /cdrom/a.pdf with error: Read-only file system",
      "Support en lecture seule : le fichier n’a pas pu être écrit (failed to write file at path: /cdrom/a.pdf with error: Read-only file system)",
    ],
    [
      "failed to read file at path: /home with error: Is a directory",
      "Ce chemin est un dossier, pas un fichier (failed to read file at path: /home with error: Is a directory)",
    ],
    [
      "failed to read file at path: /media/cle/a.csv with error: Erreur d’entrée/sortie",
      "Lecture du fichier impossible (failed to read file at path: /media/cle/a.csv with error: Erreur d’entrée/sortie)",
    ],
    [
      "failed to write file at path: /x with error: Input/output error",
      "Écriture du fichier impossible (failed to write file at path: /x with error: Input/output error)",
    ],
    [
      "filesystem error: cannot create directory: Permission denied [/opt/x]",
      "Accès au fichier refusé par le système (filesystem error: cannot create directory: Permission denied [/opt/x])",
    ],
    [
      "filesystem error: directory iterator cannot open directory: Too many open files [/x]",
      "Opération sur le fichier impossible (filesystem error: directory iterator cannot open directory: Too many open files [/x])",
    ],
    [
      "invalid args `filters` for command `dialog|save`: expected a list of {name, extensions}",
      "Demande invalide transmise à l’application (invalid args `filters` for command `dialog|save`: expected a list of {name, extensions})",
    ],
    ["Command dialog|save not allowed by ACL", "Fonction non autorisée dans l’application (Command dialog|save not allowed by ACL)"],
    ["Command fs|remove not found", "Fonction absente de cette version de l’application (Command fs|remove not found)"],
    ["Fichier incompatible", "Fichier incompatible"],
    ["message invalide : JSON illisible", "message invalide : JSON illisible"],
    ["Aucune ligne valide à importer.", "Aucune ligne valide à importer."],
  ])("%s gives %j", (err, expected) => {
    expect(errorText(err)).toBe(expected);
  });
});
