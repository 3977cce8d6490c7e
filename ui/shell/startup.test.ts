import { describe, expect, it } from "vitest";
import { RESTARTED_NOTICE, restartNotice } from "./startup";

describe("the notice after the shell restarted the page", () => {
  it.each([
    ["?restarted", true],
    ["?restarted=1", true],
    ["", false],
    ["?other=restarted", false],
  ])("address %j shows it: %s", (search, shown) => {
    expect(restartNotice(search)).toEqual(shown ? { message: RESTARTED_NOTICE, type: "error" } : null);
  });
});
