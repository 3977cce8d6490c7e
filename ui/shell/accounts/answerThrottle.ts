// Wrong secret answers for one account slow its next tries: the wait doubles
// from one second with each failure, up to a minute, and a right answer
// clears it. Kept in memory only, like the session itself.

export const FIRST_DELAY_MS = 1000;
export const LONGEST_DELAY_MS = 60_000;

export function answerDelayMs(failures: number): number {
  if (failures <= 0) return 0;
  return Math.min(FIRST_DELAY_MS * 2 ** (failures - 1), LONGEST_DELAY_MS);
}

export type Wait = (ms: number) => Promise<void>;

const sleep: Wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export interface AnswerThrottle {
  // Runs `check` after the account's delay; tries for one account run one
  // after another, so parallel tries cannot share one delay.
  attempt(key: string, check: () => Promise<boolean>): Promise<boolean>;
}

export function createAnswerThrottle(wait: Wait = sleep): AnswerThrottle {
  const failures = new Map<string, number>();
  const tails = new Map<string, Promise<void>>();
  return {
    attempt(key, check) {
      const previous = tails.get(key) ?? Promise.resolve();
      const run = previous.then(async () => {
        const delay = answerDelayMs(failures.get(key) ?? 0);
        if (delay > 0) await wait(delay);
        const right = await check();
        if (right) failures.delete(key);
        else failures.set(key, (failures.get(key) ?? 0) + 1);
        return right;
      });
      tails.set(
        key,
        run.then(
          () => undefined,
          () => undefined,
        ),
      );
      return run;
    },
  };
}
