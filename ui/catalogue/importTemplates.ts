// The two blank import templates, made from the import format's headers and
// its one sample medicine.

import * as XLSX from "@e965/xlsx";
import { importTemplateRow } from "./importFormat";

export function excelTemplateBytes(): Uint8Array {
  const record = Object.fromEntries(importTemplateRow);
  const sheet = XLSX.utils.json_to_sheet([record], { header: importTemplateRow.map(([header]) => header) });
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, sheet, "Médicaments");
  const written: unknown = XLSX.write(workbook, { type: "array", bookType: "xlsx" });
  if (!(written instanceof ArrayBuffer)) throw new Error("Classeur XLSX illisible.");
  return new Uint8Array(written);
}

function escapeText(value: string | number): string {
  return String(value).replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
}

const wordStyle =
  "body{font-family:Calibri,Arial;font-size:10pt}h1{color:#273f36}p{color:#53646c}table{border-collapse:collapse}th,td{border:1px solid #bcc9c5;padding:6px;white-space:nowrap}th{background:#273f36;color:white}";

// An HTML page that word processors open as a document; the import reads its
// first table.
export function wordTemplateHtml(): string {
  const head = importTemplateRow.map(([header]) => `<th>${escapeText(header)}</th>`).join("");
  const values = importTemplateRow.map(([, value]) => `<td>${escapeText(value)}</td>`).join("");
  return (
    `<!DOCTYPE html><html><head><meta charset="utf-8"/><style>${wordStyle}</style></head><body>` +
    "<h1>MODÈLE D’IMPORT DES MÉDICAMENTS</h1>" +
    "<p>Ne modifiez pas les intitulés de la première ligne. Code et Nom sont obligatoires. " +
    "Les prix sous-conditionnement et conditionnement sont calculés automatiquement lorsqu’ils restent vides.</p>" +
    `<table><tr>${head}</tr><tr>${values}</tr></table></body></html>`
  );
}

export function wordTemplateBytes(): Uint8Array {
  return new TextEncoder().encode(`\uFEFF${wordTemplateHtml()}`);
}
