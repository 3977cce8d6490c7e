import { describe, expect, it } from "vitest";
import { errorText } from "./errors";

describe("errorText", () => {
  it.each([
    [new Error("Aucune ligne valide à importer."), "Aucune ligne valide à importer."],
    ["Error: database is locked", "Base de données occupée par un autre programme : fermez le programme qui utilise le fichier zanvek.db, puis réessayez. (database is locked)"],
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

// SQLite's failures as the host passes them on, from reads and writes alike.
describe("errorText tells SQLite's failures in French, what to do first, SQLite's text in brackets", () => {
  it.each([
    ["database or disk is full", "Disque plein : l’opération n’a pas pu être enregistrée. Libérez de la place sur le disque de l’ordinateur, puis réessayez."],
    ["database is locked", "Base de données occupée par un autre programme : fermez le programme qui utilise le fichier zanvek.db, puis réessayez."],
    ["database table is locked", "Base de données occupée par un autre programme : fermez le programme qui utilise le fichier zanvek.db, puis réessayez."],
    [
      "attempt to write a readonly database",
      "Base de données en lecture seule : l’application n’a pas le droit d’écrire dans son dossier. Donnez-lui ce droit, puis réessayez.",
    ],
    [
      "unable to open database file: /home/p/.local/share/mg.orvidel.zanvek/zanvek.db",
      "Base de données impossible à ouvrir : vérifiez que son dossier existe et qu’il est accessible en lecture et en écriture, puis réessayez.",
    ],
    [
      "disk I/O error",
      "Lecture ou écriture impossible sur le disque : vérifiez qu’il reste de la place sur le disque et qu’il fonctionne, puis réessayez.",
    ],
    ["database disk image is malformed", "Base de données endommagée : restaurez la dernière sauvegarde (Configuration, compte du gérant)."],
    ["file is not a database", "Base de données endommagée : restaurez la dernière sauvegarde (Configuration, compte du gérant)."],
    ["UNIQUE constraint failed: categories.name", "Le nom existe déjà parmi les catégories."],
    ["FOREIGN KEY constraint failed", "Enregistrement refusé : une fiche liée (client, médicament, dette…) n’existe plus. Rechargez la page et réessayez."],
  ])("%s", (english, french) => {
    expect(errorText(new Error(english))).toBe(`${french} (${english})`);
  });

  it("leaves a text already in French as it is", () => {
    const told = errorText("database or disk is full");
    expect(errorText(told)).toBe(told);
  });
});
