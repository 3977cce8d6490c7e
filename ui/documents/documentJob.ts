// The document the buttons have under way, one at a time for the whole
// interface: a second click while one is drawn starts nothing, and every
// document button shows how far it has gone.
import { formatNumber } from "../db/format";
import type { DocumentRequest } from "./documentRegistry";
import { printDocument } from "./printDocument";

export interface DocumentJobState {
  // The button that started it; null while none runs.
  owner: symbol | null;
  pages: number;
}

let state: DocumentJobState = { owner: null, pages: 0 };
const listeners = new Set<() => void>();

function publish(next: DocumentJobState): void {
  state = next;
  for (const listener of listeners) listener();
}

export function subscribeDocumentJob(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function documentJobState(): DocumentJobState {
  return state;
}

// Resolves as `printDocument` does, or to undefined when a document was
// already under way and nothing was started.
export async function runDocumentJob(
  owner: symbol,
  request: () => DocumentRequest | Promise<DocumentRequest>,
): Promise<string | null | undefined> {
  if (state.owner !== null) return undefined;
  publish({ owner, pages: 0 });
  try {
    return await printDocument(await request(), (pages) => publish({ owner, pages }));
  } finally {
    publish({ owner: null, pages: 0 });
  }
}

export function documentJobText(pages: number): string {
  return pages > 0 ? `PDF en préparation… ${formatNumber(pages)} pages` : "PDF en préparation…";
}
