import { describe, expect, it } from "vitest";
import { answerDelayMs, createAnswerThrottle } from "./answerThrottle";

describe("the wait after wrong secret answers", () => {
  it.each([
    [0, 0],
    [1, 1000],
    [2, 2000],
    [3, 4000],
    [6, 32_000],
    [7, 60_000],
    [30, 60_000],
  ])("after %i failures: %i ms", (failures, delay) => {
    expect(answerDelayMs(failures)).toBe(delay);
  });

  it("grows with each wrong answer for one account, leaves others alone, and a right answer clears it", async () => {
    const waits: number[] = [];
    const throttle = createAnswerThrottle(async (ms) => {
      waits.push(ms);
    });
    const wrong = async () => false;
    const right = async () => true;

    expect(await throttle.attempt("1", wrong)).toBe(false);
    expect(await throttle.attempt("1", wrong)).toBe(false);
    expect(await throttle.attempt("2", right)).toBe(true);
    expect(await throttle.attempt("1", wrong)).toBe(false);
    expect(await throttle.attempt("1", right)).toBe(true);
    expect(await throttle.attempt("1", wrong)).toBe(false);
    expect(waits).toEqual([1000, 2000, 4000]);
  });

  it("runs parallel tries for one account one after another, each after its own wait", async () => {
    const waits: number[] = [];
    const throttle = createAnswerThrottle(async (ms) => {
      waits.push(ms);
    });
    const results = await Promise.all([1, 2, 3].map(() => throttle.attempt("1", async () => false)));
    expect(results).toEqual([false, false, false]);
    expect(waits).toEqual([1000, 2000]);
  });
});
