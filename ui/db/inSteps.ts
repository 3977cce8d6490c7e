// Long loops over a file's rows run in slices, handing the page back to the
// browser between them so that it keeps drawing and answering.

export type Progress = (done: number, total: number) => void;

export const noProgress: Progress = () => undefined;

const sliceSize = 500;

function nextTask(): Promise<void> {
  return new Promise((resume) => setTimeout(resume, 0));
}

export async function forEachInSteps<T>(items: readonly T[], work: (item: T, index: number) => void, progress: Progress): Promise<void> {
  for (let start = 0; start < items.length; start += sliceSize) {
    const end = Math.min(start + sliceSize, items.length);
    for (let i = start; i < end; i++) work(items[i], i);
    progress(end, items.length);
    await nextTask();
  }
}
