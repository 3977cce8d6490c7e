// Polls `probe` until `accept` takes its value or the time is up; gives the
// last value either way, for the test's own assertion to judge.
export async function eventually<T>(
  probe: () => T | Promise<T>,
  accept: (value: T) => boolean,
  timeoutMs = 20_000,
): Promise<T> {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (accept(value) || Date.now() > until) return value;
    await new Promise((wait) => setTimeout(wait, 150));
  }
}
