import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createNoticeBoard, type Notice } from "./notices";

describe("notices", () => {
  let shown: Notice | null;
  const board = () => createNoticeBoard((notice) => (shown = notice));

  beforeEach(() => {
    vi.useFakeTimers();
    shown = null;
  });
  afterEach(() => vi.useRealTimers());

  it("lasts 3,500 ms and is a success unless told otherwise", () => {
    const { notify } = board();
    notify("Enregistré.");
    expect(shown).toEqual({ message: "Enregistré.", type: "success" });
    vi.advanceTimersByTime(3499);
    expect(shown).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(shown).toBeNull();
  });

  it("a second notice replaces the first at once and stays its own full time", () => {
    const { notify } = board();
    notify("Première");
    vi.advanceTimersByTime(1000);
    notify("Seconde", "error");
    expect(shown).toEqual({ message: "Seconde", type: "error" });
    vi.advanceTimersByTime(2500); // the first one's end has passed
    expect(shown).toEqual({ message: "Seconde", type: "error" });
    vi.advanceTimersByTime(999);
    expect(shown).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(shown).toBeNull();
  });

  it("a notice closed by hand, then a new one: the new one stays its full time", () => {
    const { notify, close } = board();
    notify("Première");
    vi.advanceTimersByTime(3000);
    close();
    expect(shown).toBeNull();
    notify("Nouvelle");
    vi.advanceTimersByTime(3499);
    expect(shown).toEqual({ message: "Nouvelle", type: "success" });
    vi.advanceTimersByTime(1);
    expect(shown).toBeNull();
  });
});
