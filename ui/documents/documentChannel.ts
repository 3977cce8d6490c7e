// Where a document drawn away from the page sends its pages and its bytes:
// set by the document worker, absent on the page itself.
export interface DocumentChannel {
  pagesDrawn(pages: number): void;
  // The finished bytes, given up to the page, which asks where to save them
  // and writes them; resolves as `savePdf` does.
  save(bytes: ArrayBuffer, fileName: string): Promise<string | null>;
}

let channel: DocumentChannel | undefined;

export function openDocumentChannel(opened: DocumentChannel): void {
  channel = opened;
}

export function documentChannel(): DocumentChannel | undefined {
  return channel;
}
