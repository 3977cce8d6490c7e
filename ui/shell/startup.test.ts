import { describe, expect, it } from "vitest";
import { arrivalNotice, RESTARTED_NOTICE, RESTORED_NOTICE } from "./startup";

describe("the notice of a page loaded again", () => {
  const restarted = { message: RESTARTED_NOTICE, type: "error" };
  const restored = { message: RESTORED_NOTICE, type: "success" };
  it.each([
    ["?restarted", restarted],
    ["?restarted=1", restarted],
    ["?restored", restored],
    ["", null],
    ["?other=restarted", null],
    ["?other=restored", null],
  ])("address %j shows %j", (search, notice) => {
    expect(arrivalNotice(search)).toEqual(notice);
  });
});
