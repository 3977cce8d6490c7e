// The one notice on screen, cleared by its own timer: a new notice replaces
// the shown one at once and gets the full duration again.

export interface Notice {
  message: string;
  type?: string;
}

export type Notify = (message: string, type?: string) => void;

export const NOTICE_DURATION_MS = 3500;

export interface NoticeBoard {
  notify: Notify;
  close(): void;
  dispose(): void;
}

export function createNoticeBoard(show: (notice: Notice | null) => void, durationMs = NOTICE_DURATION_MS): NoticeBoard {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const stopTimer = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  return {
    notify(message, type = "success") {
      show({ message, type });
      stopTimer();
      timer = setTimeout(() => {
        timer = undefined;
        show(null);
      }, durationMs);
    },
    close() {
      stopTimer();
      show(null);
    },
    dispose: stopTimer,
  };
}
