// The first table or sheet of a file a person chose, read in a worker so
// that the page keeps drawing; the reading ends at the latest after its
// time bound, or when the person cancels it.

import { readChosenFile, type ChosenFile } from "./chosenFile";
import type { TableRequest } from "./importLines";
import { cancelledText } from "../db/inSteps";
import { askOffThread, canWorkOffThread } from "./offThread";
import { isCellValue, type SheetLines } from "./sheetLines";

function isSheetLines(value: unknown): value is SheetLines {
  if (typeof value !== "object" || value === null || !("head" in value) || !("headLine" in value) || !("body" in value) || !("headings" in value)) return false;
  const { head, headLine, body, headings } = value;
  return (
    typeof headLine === "number" &&
    Array.isArray(headings) &&
    headings.every((index) => typeof index === "number") &&
    Array.isArray(head) &&
    head.every((header) => typeof header === "string") &&
    Array.isArray(body) &&
    body.every((line) => Array.isArray(line) && line.every(isCellValue))
  );
}

export type TableReading = Omit<TableRequest, "name" | "bytes">;

export async function readChosenTable(file: ChosenFile, reading: TableReading, signal?: AbortSignal): Promise<SheetLines> {
  const bytes = await readChosenFile(file);
  const request: TableRequest = { name: file.name, bytes, ...reading };
  if (canWorkOffThread()) {
    const start = () => new Worker(new URL("./tableWorker.ts", import.meta.url), { type: "module" });
    return askOffThread(start, request, [bytes], isSheetLines, signal);
  }
  // The readers load only once a file is read.
  const lines = await (await import("./importLines")).importLines(request);
  if (signal?.aborted) throw new Error(cancelledText);
  return lines;
}
