import { describe, expect, it } from "vitest";
import { clickSeen, doubleClickMs, seenMs } from "./useSeenClick";

const never = Number.NEGATIVE_INFINITY;

describe("clickSeen", () => {
  // Times in ms: when the list changed, when the last click was taken, when this click came.
  it.each([
    ["a click as keys still change the list", 1000, never, 1020, false],
    ["a click that came before the list followed the last key", 1000, never, 970, false],
    ["a click on a list still a quarter of a second", 1000, never, 1000 + seenMs, true],
    ["a click 0.3 s after a slow list settled", 1000, never, 1300, true],
    ["the second click of a quick double click, on the tile the emptied search put there", 1010, 1000, 1080, false],
    ["the second click of a slow double click, on the tile the emptied search put there", 1010, 1000, 1400, false],
    ["a click on the emptied list once a double click is over", 1010, 1000, 1000 + doubleClickMs, true],
    ["the second click of a double click where the list stayed as it was", 500, 1000, 1080, true],
    ["a click long after", 1000, 900, 60_000, true],
  ])("%s", (_case, changedAt, takenAt, clickedAt, taken) => {
    expect(clickSeen({ changedAt, takenAt }, clickedAt)).toBe(taken);
  });
});
