// What one import may hold. The page keeps every row of a file until it is
// stored, and the readers hold many times a file's content while they read:
// a file past a bound is refused as soon as that shows (a zip's declared
// size before anything inflates, and what it really inflates as it comes;
// lines and cells before the reader goes past the bound), with the bound in
// the message, so that no import can run the page out of memory.

import { grouped } from "../db/format";

// Twice the largest catalogue a pharmacy here keeps; at these bounds the web
// process stays near 1.2 GB (1.4 GB for a Word document).
export const importRowLimit = 40_000;
// Lines × columns: 40,000 medicines of the template's 21 columns fit.
export const importCellLimit = 1_000_000;

const megabyte = 1024 * 1024;
// What a zipped file may inflate to. A workbook's reader holds it all at
// once; a Word document is read as it inflates, only its table's text kept,
// and its markup is some fifteen times that text.
export const workbookContentLimitMb = 64;
export const documentContentLimitMb = 512;
export const tableTextLimitMb = 32;
// A Word document's text or tag in one piece: a cell holds some words, so
// one past this is a damaged or hostile file, not a list of medicines.
export const markupPieceLimitMb = 4;
// Elements inside one another in a Word document: a real one, tables inside
// tables and text boxes included, stays under a hundred.
export const documentDepthLimit = 1_000;
// However hard a file is to read, its reading ends by then.
export const readingTimeLimitSeconds = 120;

const split = "Découpez-le en plusieurs fichiers.";

export function tooManyRowsText(): string {
  return `Fichier trop long : un import accepte ${grouped(importRowLimit)} lignes au plus. ${split}`;
}

export function tooManyCellsText(): string {
  return `Fichier trop grand : un import accepte ${grouped(importCellLimit)} cases (lignes × colonnes) au plus. ${split}`;
}

export function tooLongReadingText(): string {
  return `Lecture du fichier trop longue (plus de ${readingTimeLimitSeconds} secondes) : import arrêté. ${split}`;
}

export function tooMuchContentText(declared: number, limitMb: number): string {
  return (
    `Fichier trop volumineux une fois décompressé (${grouped(Math.ceil(declared / megabyte))} Mo) : ` +
    `un import accepte ${limitMb} Mo au plus. ${split}`
  );
}

// Refuses a table of `lines` lines (its header included) of `width` columns.
export function checkTableSize(lines: number, width: number): void {
  if (lines > importRowLimit + 1) throw new Error(tooManyRowsText());
  if (lines * width > importCellLimit) throw new Error(tooManyCellsText());
}
