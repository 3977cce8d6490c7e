// Long loops over a file's rows run in slices, handing the page back to the
// browser between them so that it keeps drawing and answering, and so that
// the person can stop the import there.

export type Progress = (done: number, total: number) => void;

export const noProgress: Progress = () => undefined;

export const cancelledText = "Import annulé : rien n’a été enregistré.";

// An import the person may stop until its file starts being stored:
// `storing` marks that moment, after which it can no longer be stopped.
export interface ImportStop {
  signal: AbortSignal;
  storing: () => void;
}

export function stopIfCancelled(signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw new Error(cancelledText);
}

// The last point where a cancel holds: past it, the file is stored whole.
export function startStoring(stop: ImportStop | undefined): void {
  stopIfCancelled(stop?.signal);
  stop?.storing();
}

const sliceSize = 500;

function nextTask(): Promise<void> {
  return new Promise((resume) => setTimeout(resume, 0));
}

export async function forEachInSteps<T>(items: readonly T[], work: (item: T) => void, progress: Progress, signal?: AbortSignal): Promise<void> {
  for (let start = 0; start < items.length; start += sliceSize) {
    stopIfCancelled(signal);
    const end = Math.min(start + sliceSize, items.length);
    for (let i = start; i < end; i++) work(items[i]);
    progress(end, items.length);
    await nextTask();
  }
  stopIfCancelled(signal);
}
