// @vitest-environment happy-dom
import { renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { pendingReads } from "../testing/pendingReads";
import { useLatestRead } from "./useLatestRead";

describe("useLatestRead", () => {
  it("drops an earlier read that answers after a later one, whether it succeeds or fails", async () => {
    const { read, calls } = pendingReads();
    const land = vi.fn();
    const { result } = renderHook(() => useLatestRead(read, land));
    const first = result.current();
    const second = result.current();
    const third = result.current();
    calls[2].resolve("après l’enregistrement");
    await third;
    calls[0].resolve("avant");
    await first;
    calls[1].reject(new Error("database is locked"));
    await second;
    expect(land.mock.calls).toEqual([["après l’enregistrement"]]);
  });

  it("gives each call's arguments to the read and lands the last choice, even when it answers first", async () => {
    const answers = new Map<string, (text: string) => void>();
    const read = (sale: string) => new Promise<string>((resolve) => answers.set(sale, resolve));
    const land = vi.fn();
    const { result } = renderHook(() => useLatestRead(read, land));
    const first = result.current("VTE-001");
    const second = result.current("VTE-002");
    answers.get("VTE-002")?.("lignes de VTE-002");
    await second;
    answers.get("VTE-001")?.("lignes de VTE-001");
    await first;
    expect(land.mock.calls).toEqual([["lignes de VTE-002"]]);
  });

  it("rejects with the latest read's failure and lands nothing", async () => {
    const { read, calls } = pendingReads();
    const land = vi.fn();
    const { result } = renderHook(() => useLatestRead(read, land));
    const first = result.current();
    const second = result.current();
    calls[1].reject(new Error("no such table: employees"));
    await expect(second).rejects.toThrow("no such table: employees");
    calls[0].resolve("ancien");
    await first;
    expect(land).not.toHaveBeenCalled();
  });
});
